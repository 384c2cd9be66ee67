#pragma once

#include "core/app_state.h"
#include "reporting/period.h"

/// What the booth earned in a period: the change of its position, each currency valued at its average rate.
struct Income
{
    Period period;
    IncomeRecords incomeRecords; ///< all eight currencies, with the GEL that really changed hands
    double expenses = 0;         ///< zero or negative

    /// The records with their average rates, and their two GEL fields valued at those.
    IncomeRecords valued() const;

    double purchasesTotal() const;
    double salesTotal() const;
    double fromExchanges() const { return purchasesTotal() - salesTotal(); }
    double profit() const { return fromExchanges() + expenses; }
    double incomeTax() const;
};

/// The rates that were really obtained; 0 without a purchase or a sale.
double buyRateOf(const IncomeRecord &record);
double sellRateOf(const IncomeRecord &record);

Result<Income> computeIncome(const AppState &state, const Period &period);

#pragma once

#include "core/currency.h"

#include <QStringList>

/// Column OperationType of table Operations.
enum class OperationKind {
    None = -1,
    Expense = 1,
    CashOut = 2,
    CashIn = 3,
    PersonExchange = 4,
    InstitutionExchange = 5,
};

constexpr bool isExchange(OperationKind kind)
{
    return kind > OperationKind::CashIn;
}

/// The rows of table Expenses that receipts and reports tell apart.
enum class ExpenseKind {
    None = 0,
    Salary = 1,
    SalaryTax = 2,
    Rent = 3,
    Utilities = 4,
    Communications = 5,
    Telephone = 7,
    Internet = 8,
    Electricity = 10,
    AdditionalCashOut = 20,
    IncomeTaxCashOut = 21,
};

inline constexpr int incomeTaxPercent = 20;

/// One salary payment split into its two shares, which add up to it to the cent.
struct Salary
{
    explicit Salary(double gross);

    double incomeTax;
    double netPay;
};

/// What a period did to the cash desk. The four movements are all counted positive.
struct PeriodSums
{
    CurrencySums startBalances;
    CurrencySums exchangeIn;
    CurrencySums exchangeOut;
    CurrencySums cashIn;
    CurrencySums cashOut;

    double endBalance(const QString &code) const;
};

/// The figures of the quarterly report, Annex No. 2.
struct AnnexFigures
{
    QString period;
    QString year;

    CurrencySums startBalances;
    CurrencySums exchangeIn;
    CurrencySums paidOut; ///< in exchanges, and in GEL also as net salaries
    CurrencySums cashIn;
    CurrencySums cashOut; ///< foreign currencies only; GEL leaves through the five totals below

    double rent = 0;
    double utilities = 0;
    double communications = 0;
    double budget = 0;
    double otherOutflow = 0;

    double endBalance(const QString &code) const;
};

/// One currency in the income of a period.
struct IncomeRecord
{
    QString ValutaCode;
    double AverageRate = 0;
    double Bought = 0;
    double BoughtGel = 0;
    double Sold = 0;
    double SoldGel = 0;
    double CashIn = 0;
    double CashOut = 0; ///< cash-outs and expenses; zero or negative

    /// The rate and the four exchange sums as texts, in the order of the fields.
    QStringList exchangeFigures() const;
};

/// By currency code.
using IncomeRecords = QMap<QString, IncomeRecord>;

#pragma once

#include "core/app_state.h"
#include "reporting/period.h"

/// One operation as the sixteen texts of the regulator's list.
struct OperationRow
{
    enum Column { Date = 0, DocumentId = 5, ReceivedAmount = 7, PaidAmount = 9, Rate = 10 };

    QDate date;
    QStringList texts;
};

struct CollectedOperations
{
    QVector<OperationRow> rows;
    CurrencySums buyTotals;  ///< all that came into the cash desk
    CurrencySums sellTotals; ///< all that left it, counted positive
};

Result<CollectedOperations> collectOperations(const AppState &state, const Period &period);

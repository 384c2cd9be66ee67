#pragma once

#include "core/operation_title.h"
#include "operations/recording.h"

/// An expense, a cash-out or a cash-in.
struct CashMovement
{
    OperationKind kind = OperationKind::CashOut;
    CashAmount cash; ///< positive, whichever way it goes
    ExpenseKind expense = ExpenseKind::None;
    CashDetails details; ///< of an expense only the purpose: the name of its kind

    QString title() const;
    bool isComplete() const;
};

/// The names of the expense kinds; a name's place, counted from 1, is its `ExpenseKind`.
QStringList expenseNames(const AppState &state);

/// False while no expense password is stored.
bool isExpensePassword(const AppState &state, const QString &typed);

bool changeExpensePassword(AppState &state, const QString &password);

struct RecordedMovement
{
    int receiptNumber = 0;
    QDateTime moment;
};

/// Writes the operation and its cash row, all or nothing; `state` follows the commit.
Result<RecordedMovement> recordCashMovement(AppState &state, const CashMovement &movement);

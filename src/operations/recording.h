#pragma once

#include "core/app_state.h"

// What recording any operation has in common.

struct CashAmount
{
    QString currency;
    double amount = 0;
};

/// An operation as the tables take it.
struct LedgerEntry
{
    OperationKind kind = OperationKind::None;
    QDateTime moment;
    QVector<CashAmount> cash; ///< positive into the cash desk, negative out of it; what was received goes first
    QString pricedCurrency;   ///< whose current rate row the operation refers to
    int customerUid = 0;
    ExpenseKind expense = ExpenseKind::None;
    QString title;
};

inline constexpr char notEnoughCash[] = "სალაროში არ არის საკმარისი თანხა!!!";

/// The position of a currency; all zeros for one that has none.
Amount positionOf(const AppState &state, const QString &currency);

/// Whether the cash desk holds this much now.
bool deskHolds(const AppState &state, const CashAmount &needed);

/// Fails while the system date runs behind the open work day.
Result<> checkSystemDate(const AppState &state);

Result<int> nextReceiptNumber(const AppState &state);

/// Inserts the operation and its cash rows inside the caller's transaction. Returns the receipt number.
Result<int> insertOperation(const AppState &state, const LedgerEntry &entry);

/// Brings the lists of the day and the positions up to date, once the entry has been committed.
void followCommit(AppState &state, const LedgerEntry &entry);

#include "operations/cash_movement.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/passwords.h"

QString CashMovement::title() const
{
    return titlePrefix(kind) + (kind == OperationKind::Expense ? details.purpose : details.joined());
}

bool CashMovement::isComplete() const
{
    QStringList required = {cash.currency, details.purpose};
    if (kind != OperationKind::Expense)
        required << details.cashier << details.personName << details.personalNumber;
    return money::isRecordable(cash.amount) && !required.contains("");
}

QStringList expenseNames(const AppState &state)
{
    QStringList names;
    std::ignore = state.execBound("select expensesname from expenses where expensestype = 0", {},
                                  [&](const Row &row) { names << row[0].toString(); });
    return names;
}

bool isExpensePassword(const AppState &state, const QString &typed)
{
    const QString stored = state.setting(setting::expensePassword);
    return !stored.isEmpty() && passwordMatches(typed, stored);
}

// An empty password counts as none, and would lock the form for good.
bool changeExpensePassword(AppState &state, const QString &password)
{
    return !password.isEmpty() && state.saveSettings({{setting::expensePassword, password}});
}

Result<RecordedMovement> recordCashMovement(AppState &state, const CashMovement &movement)
{
    const double sign = movement.kind == OperationKind::CashIn ? 1 : -1;
    LedgerEntry entry;
    entry.kind = movement.kind;
    entry.moment = Clock::now();
    entry.cash = {{movement.cash.currency, sign * movement.cash.amount}};
    entry.pricedCurrency = movement.cash.currency;
    entry.expense = movement.expense;
    entry.title = movement.title();

    Transaction transaction(state.database);
    if (!transaction.begun())
        return transaction.begun().error();
    const auto receiptNumber = insertOperation(state, entry);
    if (!receiptNumber)
        return receiptNumber.error();
    if (const auto done = transaction.commit(); !done)
        return done.error();
    followCommit(state, entry);
    return RecordedMovement{*receiptNumber, entry.moment};
}

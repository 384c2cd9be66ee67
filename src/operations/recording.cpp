#include "operations/recording.h"

#include "core/clock.h"
#include "core/money.h"

namespace {

Result<int> currencyUid(const AppState &state, const QString &code)
{
    return state.queryCatalog.lookUp("get valutauid", {{":name", code}});
}

Result<> insertOperationRow(const AppState &state, const LedgerEntry &entry, int receiptNumber)
{
    Bindings row = {
        {":operationdate", entry.moment},
        {":operationtype", int(entry.kind)},
        {":ordern", receiptNumber},
        {":expensesuid", int(entry.expense)},
        {":olduserid", entry.customerUid},
        {":exchangerateuid", positionOf(state, entry.pricedCurrency).exchangerateuid},
    };
    // An exchange has two currencies, which stand in its cash rows alone.
    if (isExchange(entry.kind))
        return state.queryCatalog.runQuery("insert operation", row + Bindings{{":valutauid", 0}});

    const auto currency = currencyUid(state, entry.pricedCurrency);
    if (!currency)
        return currency.error();
    row += {{":valutauid", *currency}, {":reason", entry.title}};
    return state.queryCatalog.runQuery("insert xarjigadinebashemodineba", row);
}

Result<> insertCashRow(const AppState &state, const CashAmount &cash, int operationUid)
{
    const auto currency = currencyUid(state, cash.currency);
    if (!currency)
        return currency.error();
    return state.queryCatalog.runQuery(
        "insert cash", {{":valutauid", *currency}, {":amount", cash.amount}, {":operationsuid", operationUid}});
}

} // namespace

Amount positionOf(const AppState &state, const QString &currency)
{
    return state.amounts.value(state.currencyCodes.value(currency));
}

bool deskHolds(const AppState &state, const CashAmount &needed)
{
    return money::covers(positionOf(state, needed.currency).balance(), needed.amount);
}

Result<> checkSystemDate(const AppState &state)
{
    if (const QDate today = Clock::today(); today < state.workDay) {
        return Error{today.toString(date_format::screen)
                     + " - თარიღით ოპერაციებს ვერ გაატარებთ. გთხოვთ გაასწოროთ სისტემური თარიღი."};
    }
    return {};
}

Result<int> nextReceiptNumber(const AppState &state)
{
    int last = 0;
    const auto read = state.queryCatalog.runQuery("get ordern", {}, [&](const Row &row) { last = row[0].toInt(); });
    if (!read)
        return read.error();
    return last + 1;
}

Result<int> insertOperation(const AppState &state, const LedgerEntry &entry)
{
    // The number that the form shows, read again: a form that could not read it must not reuse an old one.
    const auto receiptNumber = nextReceiptNumber(state);
    if (!receiptNumber)
        return receiptNumber;
    if (const auto inserted = insertOperationRow(state, entry, *receiptNumber); !inserted)
        return inserted.error();
    const auto operationUid = state.queryCatalog.lookUp("get lastoperation", {{":value", "Operations"}});
    if (!operationUid)
        return operationUid;
    for (const CashAmount &cash : entry.cash) {
        if (const auto inserted = insertCashRow(state, cash, *operationUid); !inserted)
            return inserted.error();
    }
    return receiptNumber;
}

void followCommit(AppState &state, const LedgerEntry &entry)
{
    // The operation is safe by now. Should this fail, it is missing from the lists until the next start.
    std::ignore = state.queryCatalog.runQuery("get last operation", {},
                                              [&](const Row &row) { state.remember(OperationRecord::fromRow(row)); });
    for (const CashAmount &cash : entry.cash)
        state.amounts[state.currencyCodes.value(cash.currency)].add(cash.amount);
    state.operationsChanged = true;
}

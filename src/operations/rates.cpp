#include "operations/rates.h"

#include "core/clock.h"

namespace {

Result<> replaceRateRow(const AppState &state, Amount &position, const Rates &rates)
{
    const QDateTime now = Clock::now();
    const auto closed = state.queryCatalog.runQuery("update course", {{":value", now}, {":uid", position.UID}});
    if (!closed)
        return closed;
    const auto added = state.queryCatalog.runQuery(
        "insert course",
        {{":valutauid", position.UID}, {":ratebuy", rates.buy}, {":ratesell", rates.sell}, {":opendate", now}});
    if (!added)
        return added;

    position.RateBuy = rates.buy;
    position.RateSell = rates.sell;
    return state.execBound("select uid from exchangerate order by uid desc limit 1", {},
                           [&](const Row &row) { position.exchangerateuid = row[0].toInt(); });
}

} // namespace

Result<> storeRates(AppState &state, const QMap<int, Rates> &ratesByCurrency)
{
    Transaction transaction(state.database);
    if (!transaction.begun())
        return transaction.begun();

    QMap<int, Amount> amounts = state.amounts;
    for (Amount &position : amounts) {
        const Rates rates = ratesByCurrency.value(position.UID, {position.RateBuy, position.RateSell});
        if (rates.buy == position.RateBuy && rates.sell == position.RateSell)
            continue;
        if (const auto replaced = replaceRateRow(state, position, rates); !replaced)
            return replaced;
    }
    if (const auto done = transaction.commit(); !done)
        return done;
    state.amounts = amounts;
    return {};
}

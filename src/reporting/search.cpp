#include "reporting/search.h"

#include "core/money.h"

namespace {

struct Query
{
    const char *name;
    QVariant value;
};

Query queryFor(Criterion criterion, const QVariant &value)
{
    switch (criterion) {
    case Criterion::FamilyName:
        return {"search familyname", value};
    case Criterion::Date:
        return {"search date", value};
    case Criterion::DocumentId:
        return {"search documentid", value};
    case Criterion::PersonId:
        return {"search personid", value};
    case Criterion::MinimumAmount:
        return {"search minimumprice", money::parse(value.toString())};
    case Criterion::MaximumAmount:
        return {"search maximumprice", money::parse(value.toString())};
    case Criterion::ReceiptNumber:
        return {"search ordern", value.toString().toInt()};
    case Criterion::Currency:
        break;
    }
    return {"search valutaname", value};
}

void forgetSearch(AppState &state)
{
    state.searchKeys.clear();
    state.searchResults.clear();
}

} // namespace

Result<> searchOperations(AppState &state, Criterion criterion, const QVariant &value)
{
    forgetSearch(state);
    const Query query = queryFor(criterion, value);
    const auto done = state.queryCatalog.runQuery(query.name, {{":value", query.value}}, [&](const Row &row) {
        const OperationRecord found = OperationRecord::fromRow(row);
        state.searchKeys << found.OrderN;
        state.searchResults.insert(found.OrderN, found);
        if (state.operations.contains(found.OrderN))
            state.operations.insert(found.OrderN, found);
    });
    if (!done)
        forgetSearch(state);
    return done;
}

#include "operations/exchange.h"

#include "core/clock.h"
#include "core/money.h"
#include "operations/customers.h"

#include <QDebug>

namespace {

constexpr double identificationThreshold = 3000;

bool personIsNamed(const Identity &customer)
{
    return isName(customer.FamilyName)
           && !QStringList{customer.Adress, customer.DocumentID, customer.PersonIdNumber}.contains("");
}

LedgerEntry entryOf(const Exchange &exchange, int customerUid)
{
    LedgerEntry entry;
    entry.kind = exchange.institution ? OperationKind::InstitutionExchange : OperationKind::PersonExchange;
    entry.moment = Clock::now();
    entry.cash = {exchange.received, {exchange.paidOut.currency, -exchange.paidOut.amount}};
    entry.pricedCurrency = exchange.isSale() ? exchange.paidOut.currency : exchange.received.currency;
    entry.customerUid = customerUid;
    return entry;
}

// The newest stored rate, or the one in memory if that cannot be read.
double appliedRate(const AppState &state, const QString &currency, bool sale)
{
    const Amount position = positionOf(state, currency);
    double rate = sale ? position.RateSell : position.RateBuy;
    std::ignore = state.execBound(
        "select ratebuy, ratesell from exchangerate where valutauid = :value order by uid desc limit 1",
        {{":value", position.UID}}, [&](const Row &row) { rate = row[sale ? "ratesell" : "ratebuy"].toDouble(); });
    return rate;
}

} // namespace

double counterAmount(const Amount &foreign, Deal deal, double typed)
{
    if (deal == Deal::SellForGel)
        return money::round(typed / foreign.RateSell);
    return money::round(typed * (deal == Deal::Buy ? foreign.RateBuy : foreign.RateSell));
}

bool Exchange::isSale() const
{
    return received.currency == currency::code(currency::GEL);
}

bool Exchange::hasRecordableAmounts() const
{
    return money::isRecordable(received.amount) && money::isRecordable(paidOut.amount);
}

bool Exchange::lacksIdentity() const
{
    const bool identified = personIsNamed(customer) && (institution || !customer.Official.isEmpty());
    return !identified && money::covers((isSale() ? received : paidOut).amount, identificationThreshold);
}

bool Exchange::lacksInstitutionFields() const
{
    return institution && (!isName(customer.IndividualName) || !personIsNamed(customer));
}

Result<QString> recordedName(const AppState &state, const Exchange &exchange)
{
    const Identity entered = withNamesOnly(exchange.customer);
    const auto known = findCustomer(state, entered, exchange.institution);
    if (!known)
        return known.error();
    return mergedCustomer(*known, entered, exchange.institution).FamilyName;
}

Result<RecordedExchange> recordExchange(AppState &state, const Exchange &exchange)
{
    Transaction transaction(state.database);
    if (!transaction.begun())
        return transaction.begun().error();

    const Identity entered = withNamesOnly(exchange.customer);
    const auto stored = findOrInsertCustomer(state, entered, exchange.institution);
    if (!stored)
        return stored.error();
    const LedgerEntry entry = entryOf(exchange, stored->UID);
    const auto receiptNumber = insertOperation(state, entry);
    if (!receiptNumber)
        return receiptNumber.error();

    // A customer's new address is no reason to lose the exchange.
    const OldUserRecord customer = mergedCustomer(*stored, entered, exchange.institution);
    const auto updated = updateCustomer(state, customer);
    if (!updated)
        qDebug() << updated.error().text << customer.UID;

    if (const auto done = transaction.commit(); !done)
        return done.error();
    state.remember(updated ? customer : *stored);
    followCommit(state, entry);
    return RecordedExchange{*receiptNumber, customer, appliedRate(state, entry.pricedCurrency, exchange.isSale())};
}

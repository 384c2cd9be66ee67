#include "reporting/collected_operations.h"

#include "core/clock.h"
#include "core/money.h"

namespace {

/// The columns that depend on the kind of operation. They stay empty for a kind that is none of the five.
struct Movement
{
    QString name;
    QString receivedCurrency;
    QString received;
    QString paidCurrency;
    QString paid;
    QString rate;
};

Movement addMovement(CollectedOperations &collected, const OperationRecord &operation)
{
    const OperationKind kind = operation.OperationType;
    if (kind < OperationKind::Expense || kind > OperationKind::InstitutionExchange)
        return {};

    static const QString nothing = money::fixed(0);
    Movement movement = {
        operation.FamilyName, {}, nothing, {}, nothing, money::rate(money::parse(operation.appliedRate()))};
    if (operation.receivesCash()) {
        movement.receivedCurrency = operation.valuta1;
        movement.received = operation.cash1;
        collected.buyTotals[operation.valuta1] += money::parse(operation.cash1);
    }
    if (operation.paysCash()) {
        movement.paidCurrency = operation.valuta2;
        movement.paid = money::fixed(-money::parse(operation.cash2));
        collected.sellTotals[operation.valuta2] -= money::parse(operation.cash2);
    }
    return movement;
}

OperationRow rowOf(const OperationRecord &operation, const Movement &movement, const QString &licenseNumber)
{
    const QDate date = operation.OperationDate.date();
    return {date,
            {date.toString(date_format::document), operation.OperationDate.time().toString(date_format::time),
             licenseNumber, operation.OrderN, movement.name, operation.DocumentID, movement.receivedCurrency,
             movement.received, movement.paidCurrency, movement.paid, movement.rate, operation.PersonIdNumber,
             operation.Official, operation.Adress, operation.IndividualName, operation.IdentificationNumber}};
}

} // namespace

Result<CollectedOperations> collectOperations(const AppState &state, const Period &period)
{
    CollectedOperations collected;
    const QString licenseNumber = state.setting(setting::licenseNumber);
    const auto done = state.queryCatalog.runQuery("formgen krebuli", period.bindings(), [&](const Row &row) {
        const OperationRecord operation = OperationRecord::fromRow(row);
        const Movement movement = addMovement(collected, operation);
        collected.rows << rowOf(operation, movement, licenseNumber);
    });
    if (!done)
        return done.error();
    return collected;
}

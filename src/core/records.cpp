#include "core/records.h"

#include "core/money.h"

#include <algorithm>

namespace {

constexpr std::pair<const char *, bool UserRecord::*> rights[] = {
    {"BUY_CELL", &UserRecord::BUY_CELL},
    {"CURS_CHANGE", &UserRecord::CURS_CHANGE},
    {"INPUT_OUTPUT", &UserRecord::INPUT_OUTPUT},
    {"CLOSE_DAY", &UserRecord::CLOSE_DAY},
    {"REPORTING", &UserRecord::REPORTING},
    {"SEARCH", &UserRecord::SEARCH},
    {"INCOME", &UserRecord::INCOME},
};

QString numberText(const QVariant &value)
{
    return value.isNull() ? QString() : money::plain(value.toDouble());
}

template <typename Predicate>
OldUserRecord firstMatch(const QVector<OldUserRecord> &customers, Predicate matches)
{
    const auto found = std::find_if(customers.begin(), customers.end(), matches);
    return found == customers.end() ? OldUserRecord() : *found;
}

} // namespace

UserRecord UserRecord::fromRow(const Row &row)
{
    UserRecord user;
    user.uid = row["UID"].toInt();
    user.userName = row["USERNAME"].toString().toUpper();
    for (const auto &[column, right] : rights)
        user.*right = row[column].toBool();
    return user;
}

QStringList UserRecord::rightNames()
{
    QStringList names;
    for (const auto &right : rights)
        names << right.first;
    return names;
}

const std::array<Identity::Field, 7> Identity::fields = {{
    {"IndividualName", &Identity::IndividualName},
    {"IdentificationNumber", &Identity::IdentificationNumber},
    {"FamilyName", &Identity::FamilyName},
    {"Adress", &Identity::Adress},
    {"DocumentID", &Identity::DocumentID},
    {"PersonIdNumber", &Identity::PersonIdNumber},
    {"Official", &Identity::Official},
}};

Bindings Identity::bindings() const
{
    Bindings values;
    for (const auto &[column, member] : fields)
        values.append({':' + QString(column).toLower(), this->*member});
    return values;
}

bool Identity::operator==(const Identity &other) const
{
    return std::all_of(fields.begin(), fields.end(),
                       [&](const Field &field) { return this->*field.member == other.*field.member; });
}

OldUserRecord OldUserRecord::fromRow(const Row &row)
{
    OldUserRecord customer;
    int column = 0;
    customer.UID = row[column++].toInt();
    for (const Field &field : fields)
        customer.*field.member = row[column++].toString();
    return customer;
}

OldUserRecord OldUserRecord::findByPersonId(const QVector<OldUserRecord> &customers, const QString &personId)
{
    return firstMatch(customers, [&](const OldUserRecord &customer) { return customer.PersonIdNumber == personId; });
}

OldUserRecord OldUserRecord::findByNameAndPersonId(const QVector<OldUserRecord> &customers, const QString &name,
                                                   const QString &personId)
{
    return firstMatch(customers, [&](const OldUserRecord &customer) {
        return customer.IndividualName == name && customer.PersonIdNumber == personId;
    });
}

OperationRecord OperationRecord::fromRow(const Row &row)
{
    OperationRecord operation;
    for (const auto &[column, member] : fields)
        operation.*member = row[column].toString();
    operation.OperationDate = row["OperationDate"].toDateTime();
    operation.valuta1 = row["valuta1"].toString();
    operation.valuta2 = row["valuta2"].toString();
    operation.cash1 = numberText(row["cash1"]);
    operation.cash2 = numberText(row["cash2"]);
    operation.kursi1 = numberText(row["kursi1"]);
    operation.kursi2 = numberText(row["kursi2"]);
    operation.OrderN = row["OrderN"].toString();
    operation.OperationType = OperationKind(row["OperationType"].toInt());
    if (!isExchange(operation.OperationType))
        operation.FamilyName = row["Reason"].toString();
    return operation;
}

bool OperationRecord::isSale() const
{
    return isExchange(OperationType) && valuta1 == currency::code(currency::GEL);
}

Amount Amount::fromRow(const Row &row)
{
    Amount amount;
    amount.UID = row["UID"].toInt();
    amount.ValutaName = row["ValutaName"].toString();
    amount.startamount = row["startamount"].toDouble();
    amount.inputamount = row["inputamount"].toDouble();
    amount.OutputAmount = row["OutputAmount"].toDouble();
    amount.RateBuy = row["RateBuy"].toDouble();
    amount.RateSell = row["RateSell"].toDouble();
    amount.exchangerateuid = row["exchangerateuid"].toInt();
    return amount;
}

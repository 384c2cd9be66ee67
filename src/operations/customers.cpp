#include "operations/customers.h"

#include "core/clock.h"

#include <algorithm>

namespace {

Result<bool> belongsToInstitution(const AppState &state, const OldUserRecord &customer)
{
    bool referred = false;
    const auto read =
        state.execBound("select 1 from operations where olduserid = :uid and operationtype = :type limit 1",
                        {{":uid", customer.UID}, {":type", int(OperationKind::InstitutionExchange)}},
                        [&](const Row &) { referred = true; });
    if (!read)
        return read.error();
    return referred;
}

// Without a personal number nothing says that two customers are one, unless all that is known of them is the same.
bool isSamePerson(const Identity &stored, const Identity &entered)
{
    return stored.PersonIdNumber == entered.PersonIdNumber && (!entered.PersonIdNumber.isEmpty() || stored == entered);
}

// The row of an institution carries the number of its authorised person, but is not that person's own.
Result<OldUserRecord> findPerson(const AppState &state, const Identity &entered)
{
    for (const OldUserRecord &customer : state.customers) {
        if (!isSamePerson(customer, entered))
            continue;
        const auto institution = belongsToInstitution(state, customer);
        if (!institution)
            return institution.error();
        if (!*institution)
            return customer;
    }
    return OldUserRecord();
}

Result<OldUserRecord> insertCustomer(const AppState &state, const Identity &entered)
{
    if (const auto inserted = state.queryCatalog.runQuery("insert old user", entered.bindings()); !inserted)
        return inserted.error();
    const auto uid = state.queryCatalog.lookUp("get last user");
    if (!uid)
        return uid.error();
    return OldUserRecord{entered, *uid};
}

// Controls, format characters such as joiners, direction marks and tags, and the marks and fillers that Unicode
// lets a text ignore.
bool showsNothing(uint character)
{
    static constexpr std::pair<uint, uint> ignorable[] = {
        {0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x2060, 0x206F},
        {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0xE0000, 0xE0FFF},
    };
    const QChar::Category category = QChar::category(character);
    return category == QChar::Other_Control || category == QChar::Other_Format
           || std::any_of(std::begin(ignorable), std::end(ignorable),
                          [=](const auto &range) { return range.first <= character && character <= range.second; });
}

} // namespace

Result<OldUserRecord> findCustomer(const AppState &state, const Identity &entered, bool institution)
{
    if (institution)
        return OldUserRecord::findByNameAndPersonId(state.customers, entered.IndividualName, entered.PersonIdNumber);
    return findPerson(state, entered);
}

Result<OldUserRecord> findOrInsertCustomer(const AppState &state, const Identity &entered, bool institution)
{
    const auto known = findCustomer(state, entered, institution);
    return !known || known->UID != 0 ? known : insertCustomer(state, entered);
}

OldUserRecord mergedCustomer(OldUserRecord stored, const Identity &entered, bool institution)
{
    for (const Identity::Field &field : Identity::fields) {
        if (!(entered.*field.member).isEmpty())
            stored.*field.member = entered.*field.member;
    }
    if (institution)
        stored.IdentificationNumber.clear();
    return stored;
}

Result<> updateCustomer(const AppState &state, const OldUserRecord &customer)
{
    return state.queryCatalog.runQuery("update old user", customer.bindings() + Bindings{{":value", customer.UID}});
}

bool LastExchange::isWithinADay() const
{
    constexpr int day = 24 * 60 * 60;
    return moment.isValid() && moment.secsTo(Clock::now()) < day;
}

Result<std::optional<LastExchange>> lastExchangeOf(const AppState &state, const QString &personId)
{
    std::optional<LastExchange> last;
    const auto read =
        state.queryCatalog.runQuery("get old user information", {{":value", personId}}, [&](const Row &row) {
            last = {row["OrderN"].toString(), row["OperationDate"].toDateTime(), row["valuta1"].toString(),
                    row["cash1"].toDouble(),  row["valuta2"].toString(),         -row["cash2"].toDouble()};
        });
    if (!read)
        return read.error();
    return last;
}

QUrl nameLookupUrl(const AppState &state, const QString &personId)
{
    QUrl url;
    url.setScheme("http");
    url.setHost(state.setting(setting::lookupHost));
    url.setPort(20200);
    url.setPath("/ExchangeService/TarvexService.svc/GetContactName/personal_n=" + personId);
    return url.host().isEmpty() ? QUrl() : url;
}

// Unicode counts its fillers among the letters, but they show nothing.
bool isName(const QString &text)
{
    const QVector<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(),
                       [](uint character) { return QChar::isLetter(character) && !showsNothing(character); });
}

Identity withNamesOnly(Identity entered)
{
    for (QString *name : {&entered.FamilyName, &entered.IndividualName}) {
        if (!isName(*name))
            name->clear();
    }
    return entered;
}

QString nameInAnswer(const QByteArray &body)
{
    const QStringList pieces = QString::fromUtf8(body.constData()).split('"');
    // The name is stored and printed on one line. A character outside the basic plane is two units of a QString.
    QVector<uint> name;
    for (const uint character : pieces.value(pieces.size() - 2).toUcs4()) {
        if (QChar::isSpace(character))
            name << ' ';
        else if (!showsNothing(character))
            name << character;
    }
    const QString shown = QString::fromUcs4(name.constData(), name.size()).simplified();
    return isName(shown) ? shown : QString();
}

#include "core/settings.h"

#include "core/passwords.h"
#include "platform/platform.h"
#include "platform/signing_key.h"

#include <QDate>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

constexpr char dateFormat[] = "dd.MM.yyyy";

// A name of labels of letters, digits and hyphens, as a resolver takes it, whose last is no number, or it would be an
// address; a name in other letters counts by the form that it is looked up in.
bool isHostName(const QString &host)
{
    static const QRegularExpression label("^(?!-)[A-Za-z0-9-]{1,63}(?<!-)$");
    static const QRegularExpression number("^[0-9]+$");
    const QString ascii = QString::fromLatin1(QUrl::toAce(host));
    if (ascii.isEmpty() || ascii.size() > 253)
        return false;
    const QStringList labels = ascii.split('.');
    return !number.match(labels.last()).hasMatch()
           && std::all_of(labels.begin(), labels.end(),
                          [](const QString &part) { return label.match(part).hasMatch(); });
}

bool isHost(const QString &host)
{
    return QHostAddress().setAddress(host) || isHostName(host);
}

bool isPort(const QString &port)
{
    static const QRegularExpression digits("^[0-9]{1,5}$");
    return digits.match(port).hasMatch() && port.toInt() >= 1 && port.toInt() <= 65535;
}

// An address of version 6 is written in brackets, as in an address of the web.
bool isHostWithPort(const QString &value)
{
    static const QRegularExpression form(R"(^(\[([0-9A-Fa-f:.]+)\]|([^:\[\]]+))(:([^:]*))?$)");
    const QRegularExpressionMatch parts = form.match(value);
    if (!parts.hasMatch())
        return false;
    const bool hostFits = parts.capturedLength(2) > 0
                              ? QHostAddress(parts.captured(2)).protocol() == QAbstractSocket::IPv6Protocol
                              : isHost(parts.captured(3));
    return hostFits && (parts.capturedLength(4) == 0 || isPort(parts.captured(5)));
}

// As a mail server takes it in its envelope: no blank, bracket or quote in the part before the last "@".
bool isMailbox(const QString &value)
{
    static const QRegularExpression local(R"(^[^\s<>()\[\],;:"@\\]+$)");
    const int at = value.lastIndexOf('@');
    return at > 0 && local.match(value.left(at)).hasMatch() && isHostName(value.mid(at + 1));
}

bool isVersion(const QString &value)
{
    static const QRegularExpression form(R"(^[0-9]+(\.[0-9]+)*$)");
    return form.match(value).hasMatch();
}

struct Form
{
    const char *description;
    bool (*fits)(const QString &value);
    bool needed = false;
};

std::optional<Form> formOf(const QString &key)
{
    using namespace setting;
    if (key == webHost)
        return Form{"a host name or address, optionally with :port", isHostWithPort};
    if (key == lookupHost || key == smtpServer || key == supportServer)
        return Form{"a host name or address, without a port", isHost};
    if (key == smtpPort || key == supportPort)
        return Form{"a port, a number from 1 to 65535", isPort};
    if (key == email || key == regulatorMailbox || key == supportAccount || key == supportMailbox
        || key == makerMailbox)
        return Form{"a mailbox, such as name@example.ge", isMailbox};
    if (key == licenseDate)
        return Form{"a date as dd.mm.yyyy, such as 04.02.2021",
                    [](const QString &value) { return QDate::fromString(value, dateFormat).isValid(); }};
    if (key == version)
        return Form{"a version, numbers joined by dots such as 1.0.0", isVersion, true};
    if (key == skippedVersion)
        return Form{"a version, numbers joined by dots such as 1.0.0", isVersion};
    if (key == printerType)
        return Form{"0 for an A4 printer or 1 for a thermal one",
                    [](const QString &value) { return value == a4Printer || value == thermalPrinter; }, true};
    if (key == updatePublicKey)
        return Form{"a minisign public key, the line of base64 in its .pub file",
                    [](const QString &value) { return platform::publicSigningKey(value).has_value(); }};
    return std::nullopt;
}

bool isHashed(const QString &key)
{
    return key == setting::expensePassword;
}

bool isProtected(const QString &key)
{
    return key == setting::emailPassword || key == setting::supportPassword;
}

Result<QString> storedForm(const QString &key, const QString &typed)
{
    if (typed.isEmpty() || !setting::isSecret(key))
        return typed;
    if (isHashed(key))
        return hashPassword(typed);
    if (const auto stored = platform::protectSecret(typed))
        return *stored;
    return Error{"პაროლის დაცვა ვერ მოხერხდა: პარამეტრები არ შეინახა."};
}

QString memoryForm(const QString &key, const QString &stored)
{
    return isProtected(key) ? platform::revealSecret(stored) : stored;
}

// Two statements, because the table of an older database has no unique key to upsert on.
Result<> writeRow(const QSqlDatabase &database, const QString &key, const QString &stored)
{
    const Bindings row = {{":nm", key}, {":vl", stored}};
    const auto updated = execute(database, "update information set settingvalue = :vl where settingname = :nm", row);
    if (!updated)
        return updated;
    return execute(database,
                   "insert into information (settingname, settingvalue) select :nm, :vl "
                   "where not exists (select 1 from information where settingname = :nm)",
                   row);
}

} // namespace

QStringList setting::allKeys()
{
    return {version,         skippedVersion,  objectName,     objectAddress,    licenseNumber, licenseDate,
            printerName,     printerType,     email,          emailPassword,    smtpServer,    smtpPort,
            expensePassword, webHost,         lookupHost,     regulatorMailbox, supportServer, supportPort,
            supportAccount,  supportPassword, supportMailbox, makerPhone,       makerMailbox,  updatePublicKey};
}

bool setting::isSecret(const QString &key)
{
    return isHashed(key) || isProtected(key);
}

Result<QString> setting::checked(const QString &key, const QString &typed)
{
    const auto form = formOf(key);
    if (!form)
        return typed;
    const QString value = typed.trimmed();
    if ((value.isEmpty() && !form->needed) || form->fits(value))
        return value;
    return Error{key + " takes " + form->description};
}

Result<Settings> loadSettings(const QSqlDatabase &database)
{
    Settings settings;
    const auto done = execute(database, "select * from information", {}, [&](const Row &row) {
        const QString key = row["settingname"].toString();
        settings.insert(key, memoryForm(key, row["settingvalue"].toString()));
    });
    if (!done)
        return done.error();
    return settings;
}

Result<Settings> storeSettings(const QSqlDatabase &database, const Settings &typed)
{
    Transaction transaction(database);
    if (!transaction.begun())
        return transaction.begun().error();

    Settings saved;
    for (auto pair = typed.begin(); pair != typed.end(); ++pair) {
        const auto stored = storedForm(pair.key(), pair.value());
        if (!stored)
            return stored.error();
        if (const auto written = writeRow(database, pair.key(), *stored); !written)
            return written.error();
        saved.insert(pair.key(), memoryForm(pair.key(), *stored));
    }
    if (const auto done = transaction.commit(); !done)
        return done.error();
    return saved;
}

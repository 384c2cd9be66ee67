#include "setup/first_database.h"

#include "core/clock.h"
#include "core/passwords.h"
#include "core/records.h"
#include "platform/installation.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

static QStringList schemaStatements()
{
    Q_INIT_RESOURCE(schema);
    QFile file(":/setup/schema.sql");
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(file.readAll()).trimmed().split(';', Qt::SkipEmptyParts);
}

namespace {

Result<> addCurrency(const QSqlDatabase &database, int number)
{
    const bool national = number == currency::GEL;
    const auto added = execute(database, "insert into Valuta (UID, ValutaName, Main) values (:uid, :code, :main)",
                               {{":uid", number}, {":code", currency::code(number)}, {":main", national}});
    if (!added)
        return added;
    return execute(
        database, "insert into ExchangeRate (ValutaUid, RateBuy, RateSell, OpenDate) values (:uid, :rate, :rate, :now)",
        {{":uid", number}, {":rate", national ? 1.0 : 0.0}, {":now", Clock::now()}});
}

Result<> createTables(const QSqlDatabase &database, const Cashier &cashier)
{
    Transaction transaction(database);
    if (!transaction.begun())
        return transaction.begun();
    for (const QString &statement : schemaStatements()) {
        if (const auto done = execute(database, statement); !done)
            return done;
    }
    for (const int number : currency::byNumber) {
        if (const auto done = addCurrency(database, number); !done)
            return done;
    }
    if (const auto done = storeCashier(database, cashier); !done)
        return done;
    return transaction.commit();
}

Result<> fill(const QSqlDatabase &database, const Settings &given, const Cashier &cashier)
{
    if (const auto created = createTables(database, cashier); !created)
        return created;

    Settings settings;
    for (const QString &key : setting::allKeys())
        settings.insert(key, {});
    settings.insert(setting::printerType, setting::a4Printer);
    settings.insert(setting::supportPort, "465");
    settings.insert(given);
    if (const auto stored = storeSettings(database, settings); !stored)
        return stored.error();
    return {};
}

} // namespace

bool hasDatabase(const QString &folder)
{
    return QFileInfo(QDir(folder), installation::databaseFile).size() > 0;
}

Result<> createFirstDatabase(const QString &folder, const Settings &given, const Cashier &cashier)
{
    const QString path = QDir(folder).absoluteFilePath(installation::databaseFile);
    if (hasDatabase(folder))
        return Error{"There is a database already: " + path};

    QTemporaryFile draft(path);
    if (!draft.open())
        return Error{"Cannot write into " + folder + ": " + draft.errorString()};
    if (!platform::restrictToOwner(draft.fileName()))
        return Error{"Cannot make " + draft.fileName() + " readable by its owner alone"};
    QSqlDatabase database = addDatabase(draft.fileName());
    const auto filled = fill(database, given, cashier);
    database.close();
    if (!filled)
        return filled;

    // SQLite would play the journal of an earlier database back into this one.
    QFile::remove(path + "-journal");
    QFile::remove(path);
    if (!draft.rename(path))
        return Error{"Cannot write " + path + ": " + draft.errorString()};
    draft.setAutoRemove(false);
    return {};
}

Result<> storeCashier(const QSqlDatabase &database, const Cashier &cashier)
{
    const auto hash = hashPassword(cashier.password);
    if (!hash)
        return hash.error();

    // The login ignores letter case, so "ana" must replace "Ana", or the old password would go on working.
    QVariant uid;
    const auto listed = execute(database, "select * from users", {}, [&](const Row &row) {
        if (uid.isNull() && row["USERNAME"].toString().toLower() == cashier.name.toLower())
            uid = row["UID"];
    });
    if (!listed)
        return listed;

    const QStringList rights = UserRecord::rightNames();
    Bindings values = {{":uid", uid}, {":name", cashier.name}, {":password", *hash}};
    for (const QString &right : rights)
        values.append({':' + right, cashier.rights.contains(right)});
    return execute(database,
                   QString("replace into users (UID, USERNAME, PASSWORD, %1) values (:uid, :name, :password, :%2)")
                       .arg(rights.join(", "), rights.join(", :")),
                   values);
}

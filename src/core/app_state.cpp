#include "core/app_state.h"

#include "core/clock.h"
#include "platform/installation.h"

#include <QDebug>
#include <QDir>

#include <algorithm>

AppState *appState = nullptr;

// A connection without a driver, which every statement finds closed, stands in for a database that is not there.
AppState::AppState(DatabaseFile file, const platform::FileLock *lock)
    : database(file == DatabaseFile::Found
                   ? addDatabase(QDir::current().absoluteFilePath(installation::databaseFile), lock)
                   : QSqlDatabase()),
      queryCatalog(database)
{
    if (ensureOpen(database))
        qDebug("db opened");
    for (const int number : currency::byNumber)
        currencyCodes.insert(currency::code(number), number);
}

AppState::~AppState()
{
    closeDatabase(database);
}

void AppState::load()
{
    queryCatalog.load();
    loadCustomers();
    loadDay(Clock::today());
    if (const auto loaded = loadSettings(database))
        settings = *loaded;
    sanctionsList = readSanctionsList();
}

void AppState::loadCustomers()
{
    const auto done =
        queryCatalog.runQuery("get olduserlist", {}, [&](const Row &row) { customers << OldUserRecord::fromRow(row); });
    if (!done)
        qDebug() << done.error().text << queryCatalog.getQuery("get olduserlist");
}

void AppState::loadDay(const QDate &day)
{
    std::ignore = queryCatalog.runQuery("get all operationstoday", {{":start", day}},
                                        [&](const Row &row) { remember(OperationRecord::fromRow(row)); });

    const auto done = queryCatalog.runQuery("get amount", {{":value", day}}, [&](const Row &row) {
        const Amount amount = Amount::fromRow(row);
        amounts.insert(amount.UID, amount);
    });
    if (!done)
        qDebug() << done.error().text;
}

Result<> AppState::saveSettings(const Settings &typed)
{
    const auto saved = storeSettings(database, typed);
    if (!saved)
        return saved.error();
    settings.insert(*saved);
    return {};
}

Result<> AppState::execBound(const QString &sql, const Bindings &bindings, const RowReader &read) const
{
    return execute(database, sql, bindings, read);
}

void AppState::remember(const OperationRecord &operation)
{
    const auto enter = [&](const QString &key, QStringList &keys, Operations &records) {
        keys << key;
        records.insert(key, operation);
    };

    enter(operation.OrderN, operationKeys, operations);
    if (operation.OperationType == OperationKind::Expense)
        enter(operation.OrderN, expenseKeys, expenseOperations);
    if (operation.OperationType == OperationKind::InstitutionExchange) {
        const QString title = operation.bankTitle();
        enter(operation.OrderN, bankOperationKeys, bankOperations);
        enter(title, bankClientKeys, bankClients);
        bankTitles << title;
        bankTitleTimes[title] << operation.OperationDate;
    }
}

void AppState::remember(const OldUserRecord &customer)
{
    const auto place = std::lower_bound(customers.begin(), customers.end(), customer.UID,
                                        [](const OldUserRecord &cached, int uid) { return cached.UID < uid; });
    if (place != customers.end() && place->UID == customer.UID)
        *place = customer;
    else
        customers.insert(place, customer);
}

QString AppState::normalizeName(QString name)
{
    return name.remove(' ').toUpper();
}

bool AppState::isSanctioned(const QString &name) const
{
    if (name.isEmpty())
        return false;
    const QString key = normalizeName(name);
    return std::any_of(sanctionsList.begin(), sanctionsList.end(),
                       [&](const SanctionEntry &entry) { return key == normalizeName(entry.wholeName()); });
}

AppState::VersionOrder AppState::compareVersions(const QString &first, const QString &second)
{
    const QStringList firstParts = first.split('.');
    const QStringList secondParts = second.split('.');
    for (int i = 0; i < firstParts.size(); ++i) {
        const int x = firstParts[i].toInt();
        const int y = secondParts.value(i).toInt();
        if (x != y)
            return x > y ? FirstIsNewer : SecondIsNewer;
    }
    return SameVersion;
}

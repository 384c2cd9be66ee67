#pragma once

#include "core/query_catalog.h"
#include "core/records.h"
#include "core/sanctions.h"
#include "core/settings.h"

/// Everything that the screens share. It is used from the GUI thread only, and follows the database: a rule changes it
/// after its commit, never before.
class AppState
{
public:
    /// What the lock of the database found in the working directory.
    enum class DatabaseFile { Found, Missing };

    /// Opens database.sqlite of the working directory, and under `lock`, if given, only while it is the file whose
    /// lock is held. `database.isOpen()` tells whether that worked. One that was missing when its lock was taken is
    /// never opened, not even when it appears later: no lock would be held on it.
    explicit AppState(DatabaseFile file = DatabaseFile::Found, const platform::FileLock *lock = nullptr);
    ~AppState();
    Q_DISABLE_COPY_MOVE(AppState)

    /// Fills the catalog, the caches, the settings and the sanctions list. What cannot be read stays empty.
    void load();

    QString setting(const QString &key) const { return settings.value(key); }

    /// Writes the table and then the map; after a failure neither has changed.
    Result<> saveSettings(const Settings &typed);

    /// Runs a statement that is not in the catalog.
    Result<> execBound(const QString &sql, const Bindings &bindings = {}, const RowReader &read = {}) const;

    /// Adds an operation to the lists of the day.
    void remember(const OperationRecord &operation);

    /// Puts a customer into the cache, in place of the one with the same UID.
    void remember(const OldUserRecord &customer);

    /// Without spaces, in upper case.
    static QString normalizeName(QString name);
    bool isSanctioned(const QString &name) const;

    enum VersionOrder { SameVersion = 0, FirstIsNewer = 1, SecondIsNewer = 2 };
    /// Compares dotted versions number by number, as far as the first one goes.
    static VersionOrder compareVersions(const QString &first, const QString &second);

    QSqlDatabase database;
    QueryCatalog queryCatalog;
    Settings settings;
    QMap<int, Amount> amounts;
    QMap<QString, int> currencyCodes;
    QVector<SanctionEntry> sanctionsList;
    QVector<OldUserRecord> customers; ///< all of table OldUser, in its order: by UID

    QString headerText; ///< the point's name, address and registration number, as documents print them
    QDate workDay;      ///< null while the day is blocked
    UserRecord currentUser;

    using Operations = QHash<QString, OperationRecord>;

    // The operations of the day. Each list holds receipt numbers in recording order, each map their records.
    QStringList operationKeys;
    Operations operations;
    QStringList bankOperationKeys;
    Operations bankOperations;
    QStringList expenseKeys;
    Operations expenseOperations;

    // The financial institutions served today, by title; the lists hold a title once for each exchange.
    QStringList bankTitles;
    QHash<QString, QVector<QDateTime>> bankTitleTimes;
    QStringList bankClientKeys;
    Operations bankClients;

    // The result of the last search.
    QStringList searchKeys;
    Operations searchResults;

    bool rateEditMode = false;      ///< the rate cells of the start table take input
    bool ratesEdited = false;       ///< the rate-edit bar was left with its save button
    bool operationsChanged = false; ///< the form being left has recorded an operation

private:
    void loadCustomers();
    void loadDay(const QDate &day);
};

/// The one state of the running program. Screens reach it here; rules take it as an argument.
extern AppState *appState;

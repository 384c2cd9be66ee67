#include "support/booth.h"

#include "core/clock.h"
#include "platform/installation.h"
#include "setup/first_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

template <typename T>
void require(const Result<T> &result)
{
    if (!result)
        qFatal("The fixture failed: %s", qUtf8Printable(result.error().text));
}

QString textOf(const QVariant &value)
{
    if (value.isNull())
        return "NULL";
    const QString type = value.typeName();
    return type + ':' + (value.type() == QVariant::ByteArray ? value.toByteArray().toHex() : value.toString());
}

QStringList rowsOf(QSqlQuery &query)
{
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < query.record().count(); ++column)
            values << textOf(query.value(column));
        rows << values.join('|');
    }
    return rows;
}

} // namespace

QStringList dumpOf(const QString &databaseFile)
{
    QStringList dump;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "dump");
        database.setConnectOptions("QSQLITE_OPEN_READONLY");
        database.setDatabaseName(databaseFile);
        if (!database.open())
            qFatal("Cannot open %s to dump it", qUtf8Printable(databaseFile));
        QSqlQuery schema("select type, name, tbl_name, sql from sqlite_master order by type, name", database);
        dump = rowsOf(schema);
        QSqlQuery tables("select name from sqlite_master where type = 'table' order by name", database);
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery rows(database);
            if (!rows.exec("select * from \"" + table + '"'))
                qFatal("Cannot dump %s: %s", qUtf8Printable(table), qUtf8Printable(rows.lastError().text()));
            QStringList content = rowsOf(rows);
            content.sort();
            dump << table + ':' << content;
        }
    }
    QSqlDatabase::removeDatabase("dump");
    return dump;
}

// A statement that is left on its first row holds a shared lock on the file.
class Booth::Reader
{
public:
    explicit Reader(const QString &path)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "reader");
        database.setDatabaseName(path);
        database.open();
        m_query = std::make_unique<QSqlQuery>("select * from Valuta", database);
    }

    ~Reader()
    {
        m_query.reset();
        QSqlDatabase::removeDatabase("reader");
    }

private:
    std::unique_ptr<QSqlQuery> m_query;
};

const QDateTime Booth::opening({2024, 3, 15}, {10, 30});

Booth::Booth()
{
    Clock::set(opening);
    QDir::setCurrent(m_folder.path());
    for (const char *folder : {installation::backupFolder, installation::workbookFolder, installation::outboxFolder})
        QDir().mkdir(folder);

    const Settings settings = {
        {setting::version, TARVEX_VERSION},     {setting::objectName, pointName},
        {setting::objectAddress, pointAddress}, {setting::licenseNumber, licenseNumber},
        {setting::licenseDate, "04.02.2021"},   {setting::expensePassword, expensePassword},
    };
    require(createFirstDatabase(path(), settings, {cashier, password, UserRecord::rightNames()}));
    restart();
}

Booth::~Booth()
{
    appState = nullptr;
    QDir::setCurrent(QDir::tempPath());
    Clock::set({});
}

void Booth::restart()
{
    m_state.reset();
    m_state = std::make_unique<AppState>();
    appState = m_state.get();
    appState->load();
    appState->workDay = Clock::today();
    appState->headerText = QStringList{pointName, pointAddress, licenseNumber}.join(',');
    require(appState->execBound("select * from users limit 1", {},
                                [](const Row &row) { appState->currentUser = UserRecord::fromRow(row); }));
}

QString Booth::path(const QString &name) const
{
    return QDir(m_folder.path()).filePath(name);
}

QStringList Booth::sql(const QString &statement, const Bindings &bindings) const
{
    require(ensureOpen(m_state->database));
    QSqlQuery query(m_state->database);
    query.prepare(statement);
    for (const auto &[placeholder, value] : bindings)
        query.bindValue(placeholder, value);
    if (!query.exec())
        qFatal("%s: %s", qUtf8Printable(statement), qUtf8Printable(query.lastError().text()));

    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < query.record().count(); ++column)
            values << query.value(column).toString();
        rows << values.join('|');
    }
    return rows;
}

void Booth::failOn(const QString &event, const QString &condition) const
{
    sql("create trigger injected before " + event + " when " + condition
        + " begin select raise(abort, 'injected'); end");
}

void Booth::failCommits()
{
    sql("pragma busy_timeout = 0");
    m_reader = std::make_unique<Reader>(databaseFile(m_state->database));
}

void Booth::repair()
{
    m_reader.reset();
    sql("drop trigger if exists injected");
}

void Booth::loseDatabase() const
{
    m_state->database.close();
    m_state->database.setDatabaseName(path("missing/database.sqlite"));
}

void Booth::set(const QString &key, const QString &value) const
{
    require(m_state->saveSettings({{key, value}}));
}

void Booth::setRates(int currency, double buy, double sell) const
{
    const QueryCatalog &catalog = m_state->queryCatalog;
    require(catalog.runQuery("update course", {{":value", Clock::now()}, {":uid", currency}}));
    require(catalog.runQuery(
        "insert course",
        {{":valutauid", currency}, {":ratebuy", buy}, {":ratesell", sell}, {":opendate", Clock::now()}}));
}

int Booth::addCustomer(const Identity &identity) const
{
    require(m_state->queryCatalog.runQuery("insert old user", identity.bindings()));
    return value("select max(UID) from OldUser").toInt();
}

int Booth::addOperation(const QString &moment, OperationKind kind, const QVector<Cash> &cash,
                        const Details &details) const
{
    const int number = value("select max(UID) from Operations").toInt() + 1;
    const int priced = cash.first().currency == currency::GEL ? cash.last().currency : cash.first().currency;
    sql("insert into Operations values (:n, :moment, :kind, :n, :expense, 0, :customer, "
        "(select max(UID) from ExchangeRate where ValutaUid = :currency), :reason)",
        {{":n", number},
         {":moment", moment},
         {":kind", int(kind)},
         {":expense", int(details.expense)},
         {":customer", details.customer},
         {":currency", priced},
         {":reason", details.reason}});
    for (const Cash &row : cash) {
        require(m_state->queryCatalog.runQuery(
            "insert cash", {{":valutauid", row.currency}, {":amount", row.amount}, {":operationsuid", number}}));
    }
    return number;
}

int Booth::addOperation(const QString &moment, OperationKind kind, const QVector<Cash> &cash) const
{
    return addOperation(moment, kind, cash, Details());
}

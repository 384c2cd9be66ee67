#include "core/database.h"

#include "platform/platform.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

namespace {

// SQLite reads such a name as a URI, whose mode "rw" opens the file for writing without creating it, atomically.
constexpr char uriScheme[] = "file:";
constexpr char openWithoutCreating[] = "?mode=rw";

// A path that starts with "//" would read as an authority, which SQLite refuses; an empty one goes before it.
QString uriOf(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return uriScheme + QString(absolute.startsWith("//") ? "//" : "") + QUrl::toPercentEncoding(absolute, "/:")
           + openWithoutCreating;
}

// The lock that each connection was set up under, by its name.
QHash<QString, const platform::FileLock *> &locks()
{
    static QHash<QString, const platform::FileLock *> locks;
    return locks;
}

// A null QString would be stored as NULL.
QVariant bindable(const QVariant &value)
{
    return value.type() == QVariant::String && value.isNull() ? QString("") : value;
}

} // namespace

QVariant Row::operator[](int column) const
{
    return m_query.value(column);
}

QVariant Row::operator[](const char *name) const
{
    const QLatin1String key(name);
    auto column = m_columns.find(key);
    if (column == m_columns.end())
        column = m_columns.insert(key, m_query.record().indexOf(key));
    return m_query.value(*column);
}

QSqlDatabase addDatabase(const QString &path, const platform::FileLock *lock)
{
    QSqlDatabase database = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (!database.isValid())
        database = QSqlDatabase::addDatabase("QSQLITE");
    database.close();
    database.setConnectOptions("QSQLITE_OPEN_URI");
    database.setDatabaseName(uriOf(path));
    if (lock)
        locks().insert(database.connectionName(), lock);
    else
        locks().remove(database.connectionName());
    return database;
}

void closeDatabase(QSqlDatabase database)
{
    database.close();
    locks().remove(database.connectionName());
}

Result<> checkLockedFile(const QSqlDatabase &database)
{
    const platform::FileLock *lock = locks().value(database.connectionName());
    if (lock && !lock->holds(databaseFile(database)))
        return Error{"ბაზის ფაილი პროგრამის მუშაობისას სხვა ფაილით შეიცვალა. გადატვირთეთ პროგრამა."};
    return {};
}

QString databaseFile(const QSqlDatabase &database)
{
    QString name = database.databaseName();
    if (!name.startsWith(uriScheme) || !name.endsWith(openWithoutCreating))
        return name;
    name.chop(int(sizeof openWithoutCreating) - 1);
    name.remove(0, int(sizeof uriScheme) - 1);
    if (name.startsWith("////"))
        name.remove(0, 2);
    return QUrl::fromPercentEncoding(name.toUtf8());
}

// Checked once the file is open, so that the file checked is the one that the connection has: a rename over it
// while Tarvex works leaves the path to a file whose lock anybody may take.
Result<> ensureOpen(QSqlDatabase database)
{
    if (database.isOpen())
        return {};
    if (!database.open())
        return Error{database.lastError().text()};
    if (auto locked = checkLockedFile(database); !locked) {
        database.close();
        return locked;
    }
    return {};
}

Result<> execute(const QSqlDatabase &database, const QString &sql, const Bindings &bindings, const RowReader &read)
{
    if (const auto opened = ensureOpen(database); !opened)
        return opened;

    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return Error{query.lastError().isValid() ? query.lastError().text() : "No query"};
    for (const auto &[placeholder, value] : bindings)
        query.bindValue(placeholder, bindable(value));

    if (query.exec() && read) {
        const Row row(query);
        while (query.next())
            read(row);
    }
    // Checked after the last row: a result that breaks off halfway must not pass for a short one.
    if (query.lastError().isValid())
        return Error{query.lastError().text()};
    return {};
}

Transaction::Transaction(const QSqlDatabase &database) : m_database(database), m_begun(ensureOpen(database))
{
    if (m_begun && !m_database.transaction())
        m_begun = Error{m_database.lastError().text()};
}

Transaction::~Transaction()
{
    if (m_begun && !m_committed)
        m_database.rollback();
}

Result<> Transaction::commit()
{
    m_committed = m_database.commit();
    if (!m_committed)
        return Error{m_database.lastError().text()};
    return {};
}

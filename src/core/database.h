#pragma once

#include "core/result.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVariant>
#include <QVector>

#include <functional>

class QSqlQuery;

namespace platform {
class FileLock;
}

/// Placeholders with their values, as in `{{":uid", 4}}`.
using Bindings = QVector<QPair<QString, QVariant>>;

/// The current row of a result.
class Row
{
public:
    explicit Row(const QSqlQuery &query) : m_query(query) {}

    QVariant operator[](int column) const;

    /// By name, in any letter case; the first of two columns of one name. `name` must be a literal.
    QVariant operator[](const char *name) const;

private:
    const QSqlQuery &m_query;
    // Qt looks a name up anew for every row, which is most of the time that a large result takes.
    mutable QHash<QLatin1String, int> m_columns;
};

using RowReader = std::function<void(const Row &)>;

/// The default connection, set to the SQLite file `path` and not yet opened. Opening it never creates the file: a
/// database that is not there fails to open. Set up under the `lock` of that file, it opens only while the path still
/// leads to the file whose lock is held; `lock` must live until `closeDatabase`.
QSqlDatabase addDatabase(const QString &path, const platform::FileLock *lock = nullptr);

/// Closes the connection for good: the lock that it was set up under may be let go after this.
void closeDatabase(QSqlDatabase database);

/// An error to be shown when the file of the connection is no longer the one whose lock it was set up under.
Result<> checkLockedFile(const QSqlDatabase &database);

/// The file that `addDatabase` set the connection to.
QString databaseFile(const QSqlDatabase &database);

/// Opens the connection unless it is open. Opening it again would drop a running transaction. A connection set up
/// under a lock stays closed if another file has taken the place of the locked one.
Result<> ensureOpen(QSqlDatabase database);

/// Runs one statement and hands each row of its result to `read`.
Result<> execute(const QSqlDatabase &database, const QString &sql, const Bindings &bindings = {},
                 const RowReader &read = {});

/// Rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase &database);
    ~Transaction();
    Q_DISABLE_COPY_MOVE(Transaction)

    /// Check this before the first write: outside a transaction every statement would commit by itself.
    const Result<> &begun() const { return m_begun; }

    Result<> commit();

private:
    QSqlDatabase m_database;
    Result<> m_begun;
    bool m_committed = false;
};

#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <optional>

struct sqlite3;

/// One transaction on a database file, which the statements run in it can neither end nor widen, and which is given up
/// once it has taken `bound`. Unless committed, it is rolled back. A missing file is not created.
///
/// It is a connection of SQLite's own rather than one of Qt's driver: on Windows the driver is a plug-in with its own
/// copy of SQLite, whose connections only that copy may touch.
class SealedTransaction
{
public:
    SealedTransaction(const QString &databaseFile, std::chrono::milliseconds bound);
    ~SealedTransaction();
    Q_DISABLE_COPY_MOVE(SealedTransaction)

    /// Empty for a setting that has no row. Nothing at all if this is not a database of Tarvex, or no transaction
    /// began.
    std::optional<QString> setting(const QString &key);

    /// Runs one statement as it stands. Fails, and ends the transaction, on a statement that fails, holds no statement
    /// or more than one, would begin, end or nest a transaction, attach or detach a database or set a pragma, or that
    /// runs past the bound.
    bool execute(const QString &statement);

    bool commit();

private:
    bool runOwn(const char *statement);
    void seal(bool sealed);
    void rollBack();
    bool fail(const QString &statement, const QString &reason);

    sqlite3 *m_database = nullptr;
    std::chrono::milliseconds m_bound;
    QDeadlineTimer m_deadline;
    bool m_open = false; ///< a transaction that began and has not ended
};

#include "updater/sealed_transaction.h"

#include <QDebug>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

/// How long a statement waits for another connection to let the database go, as Qt's driver does.
constexpr int busyWait = 5000;
/// Instructions of SQLite's machine between two looks at the clock.
constexpr int instructionsBetweenLooks = 1000;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// These only describe the schema, which a step may need to read, and change nothing.
bool describes(const char *pragma)
{
    static const char *const described[] = {"table_info",      "table_xinfo", "table_list",       "index_list",
                                            "index_info",      "index_xinfo", "foreign_key_list", "foreign_key_check",
                                            "integrity_check", "quick_check"};
    return std::any_of(std::begin(described), std::end(described),
                       [&](const char *name) { return sqlite3_stricmp(pragma, name) == 0; });
}

// Asked while a statement is prepared. Whatever ends or begins a transaction inside this one, or reaches past the
// database, would leave part of a step behind; a pragma may change the journal, the locking or the safety of a commit.
int authorize(void *, int action, const char *first, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    case SQLITE_PRAGMA:
        return describes(first) ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

int pastDeadline(void *deadline)
{
    return static_cast<const QDeadlineTimer *>(deadline)->hasExpired() ? 1 : 0;
}

// Up to `end`, which a zero character inside does not change.
Statement prepare(sqlite3 *database, const char *text, const char *end, const char **rest)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(database, text, int(end - text), &statement, rest);
    return {statement, &sqlite3_finalize};
}

// Only blanks and comments, by SQLite's own reading.
bool holdsNoStatement(sqlite3 *database, const char *text, const char *end)
{
    const char *rest = nullptr;
    return !prepare(database, text, end, &rest) && sqlite3_errcode(database) == SQLITE_OK;
}

} // namespace

SealedTransaction::SealedTransaction(const QString &databaseFile, std::chrono::milliseconds bound)
    : m_bound(bound), m_deadline(bound)
{
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &m_database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        qDebug().noquote() << "Cannot open" << databaseFile << sqlite3_errmsg(m_database);
        return;
    }
    sqlite3_extended_result_codes(m_database, 1);
    sqlite3_busy_timeout(m_database, int(std::min<qint64>(busyWait, m_deadline.remainingTime())));
    sqlite3_progress_handler(m_database, instructionsBetweenLooks, pastDeadline, &m_deadline);
    // Immediate, so that no other connection can start writing between the step's reading and its writing.
    m_open = runOwn("begin immediate");
}

SealedTransaction::~SealedTransaction()
{
    if (m_open)
        rollBack();
    sqlite3_close(m_database);
}

std::optional<QString> SealedTransaction::setting(const QString &key)
{
    if (!m_open)
        return std::nullopt;
    const QByteArray select = "select settingvalue from information where settingname = ?";
    const Statement query = prepare(m_database, select.constData(), select.constEnd(), nullptr);
    const QByteArray name = key.toUtf8();
    if (!query || sqlite3_bind_text(query.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        return std::nullopt;
    QString value;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(query.get())) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query.get(), 0)));
    if (result != SQLITE_DONE)
        return std::nullopt;
    return value;
}

bool SealedTransaction::execute(const QString &statement)
{
    if (!m_open)
        return false;
    const QByteArray text = statement.toUtf8();
    const char *rest = nullptr;
    seal(true);
    const Statement prepared = prepare(m_database, text.constData(), text.constEnd(), &rest);
    const char *const problem = !prepared                                              ? "holds no statement"
                                : !holdsNoStatement(m_database, rest, text.constEnd()) ? "holds more than one statement"
                                                                                       : nullptr;
    const QString reason = sqlite3_errcode(m_database) != SQLITE_OK ? sqlite3_errmsg(m_database) : problem;
    seal(false);
    if (problem)
        return fail(statement, reason);

    int result = SQLITE_ROW;
    while ((result = sqlite3_step(prepared.get())) == SQLITE_ROW) {
    }
    if (result != SQLITE_DONE)
        return fail(statement, QString::fromUtf8(sqlite3_errmsg(m_database)));
    // A failure of the disk, or of memory, may have rolled the transaction back on its own.
    if (sqlite3_get_autocommit(m_database) != 0)
        return fail(statement, "the transaction ended");
    return true;
}

bool SealedTransaction::commit()
{
    if (!m_open || !runOwn("commit")) {
        qDebug() << "The database step could not be committed";
        return false;
    }
    m_open = false;
    return true;
}

bool SealedTransaction::runOwn(const char *statement)
{
    if (sqlite3_exec(m_database, statement, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    qDebug().noquote() << "Statement failed:" << statement << sqlite3_errmsg(m_database);
    return false;
}

void SealedTransaction::seal(bool sealed)
{
    sqlite3_set_authorizer(m_database, sealed ? authorize : nullptr, nullptr);
}

// Whatever the clock says: a rollback cut short would leave it to the next connection.
void SealedTransaction::rollBack()
{
    sqlite3_progress_handler(m_database, 0, nullptr, nullptr);
    if (sqlite3_get_autocommit(m_database) == 0)
        runOwn("rollback");
    m_open = false;
}

bool SealedTransaction::fail(const QString &statement, const QString &reason)
{
    if (m_deadline.hasExpired())
        qDebug().noquote() << "The database step was given up after" << m_bound.count() << "ms:" << statement;
    else
        qDebug().noquote() << "Statement failed:" << statement << reason;
    rollBack();
    return false;
}

#include "platform/probe.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocalSocket>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace platform {

namespace {

constexpr char wordStart[] = "runs ";

} // namespace

QByteArray runningWord(const QString &version)
{
    return wordStart + version.toUtf8() + '\n';
}

std::optional<QString> versionInWord(const QByteArray &word)
{
    if (!word.startsWith(wordStart) || !word.endsWith('\n') || word.count('\n') != 1)
        return std::nullopt;
    return QString::fromUtf8(word.mid(int(sizeof wordStart) - 1).chopped(1));
}

bool sayRunning(const QString &channel, const QString &version)
{
    QLocalSocket socket;
    socket.connectToServer(channel);
    if (!socket.waitForConnected(answerTime))
        return false;
    socket.write(runningWord(version));
    const bool said = socket.waitForBytesWritten(answerTime);
    socket.disconnectFromServer();
    return said;
}

std::optional<int> answerProbe(const QStringList &arguments, const QString &version,
                               const std::function<QString()> &problem)
{
    if (arguments.size() != 2 || arguments[0] != probeOption)
        return std::nullopt;
    if (const QString missing = problem(); !missing.isEmpty()) {
        qDebug().noquote() << QCoreApplication::applicationName() << "cannot work:" << missing;
        return EXIT_FAILURE;
    }
    return sayRunning(arguments[1], version) ? EXIT_SUCCESS : EXIT_FAILURE;
}

// On a connection of its own, which goes before this returns.
QString sqliteProblem()
{
    const QString name = "probe-" + QUuid::createUuid().toString(QUuid::Id128);
    QString problem;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
        database.setDatabaseName(":memory:");
        if (!database.open()) {
            problem = "the SQLite driver does not open a database: " + database.lastError().text();
        } else if (QSqlQuery query(database); !query.exec("select 1") || !query.next()) {
            problem = "the SQLite driver runs no statement: " + query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

} // namespace platform

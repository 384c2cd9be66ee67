#include "updater/handover.h"

#include "platform/platform.h"
#include "platform/probe.h"
#include "updater/updater_paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

#include <memory>

namespace {

// Both stages know the installation, and the user's temporary folder keeps the updates of two users apart.
QString channelFor(const UpdaterPaths &paths, const QString &installDir)
{
    const QByteArray key = (paths.tempPath + '\n' + installDir).toUtf8();
    return "tarvex-update-" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
}

// Any process of the user may connect to the channel and say anything there, and an earlier copy may still announce
// itself: only the word of the very process that was started counts, as the system names the writer.
std::optional<QString> wordOf(QLocalSocket *connection, qint64 processId)
{
    const std::unique_ptr<QLocalSocket> socket(connection);
    if (!socket || platform::peerProcessId(*socket) != processId)
        return std::nullopt;
    QByteArray word;
    for (const QDeadlineTimer deadline(platform::answerTime);
         !word.endsWith('\n') && word.size() < platform::longestWord
         && (socket->bytesAvailable() > 0 || socket->waitForReadyRead(int(deadline.remainingTime())));)
        word += socket->read(platform::longestWord - word.size());
    return platform::versionInWord(word);
}

// One that stays silent is ended.
std::optional<QString> comesUp(QLocalServer &listener, platform::StartedProgram &started, int deadline,
                               const QString &what, const QString &program)
{
    const auto processId = started.processId();
    if (!processId) {
        qDebug().noquote() << what << "cannot be started:" << program;
        return std::nullopt;
    }
    for (const QDeadlineTimer waited(deadline); !waited.hasExpired();) {
        if (listener.waitForNewConnection(50)) {
            if (const auto version = wordOf(listener.nextPendingConnection(), *processId))
                return version;
        }
        if (const auto code = started.exitCode()) {
            qDebug().noquote() << what << "ended with" << *code << "before it said that it runs:" << program;
            return std::nullopt;
        }
    }
    started.end();
    qDebug().noquote() << what << "did not say in" << deadline / 1000 << "s that it runs:" << program;
    return std::nullopt;
}

bool listen(QLocalServer &listener, const QString &channel)
{
    listener.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(channel);
    if (listener.listen(channel))
        return true;
    qDebug().noquote() << "Cannot wait for a program to start:" << listener.errorString();
    return false;
}

} // namespace

bool startSecondStage(const UpdaterPaths &paths, const QString &folder, const QString &archiveAddress,
                      const QString &installDir, int deadline)
{
    QLocalServer listener;
    if (!listen(listener, channelFor(paths, installDir)))
        return false;
    const QString program = platform::programPath(folder, "tarv");
    platform::StartedProgram copy(program, {archiveAddress, installDir});
    return comesUp(listener, copy, deadline, "The copy of Updater", program).has_value();
}

void announceSecondStage(const UpdaterPaths &paths, const QString &installDir)
{
    platform::sayRunning(channelFor(paths, installDir), QCoreApplication::applicationVersion());
}

std::optional<QString> answersProbe(const QString &program, int deadline)
{
    QLocalServer listener;
    if (!listen(listener, "tarvex-probe-" + QUuid::createUuid().toString(QUuid::Id128)))
        return std::nullopt;
    // By its full name, which a program opens without Qt as well.
    platform::StartedProgram probed(program, {platform::probeOption, listener.fullServerName()});
    const auto version = comesUp(listener, probed, deadline, "The program", program);
    // A program holds its files while it runs, and one that has answered has nothing more to do.
    if (!probed.exitCode(platform::answerTime))
        probed.end();
    return version;
}

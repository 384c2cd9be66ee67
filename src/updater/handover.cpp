#include "updater/handover.h"

#include "platform/platform.h"
#include "platform/probe.h"
#include "updater/updater_paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

#include <memory>

namespace {

constexpr int answerTime = 2000;

// Both stages know the installation, and the user's temporary folder keeps the updates of two users apart.
QString channelFor(const QString &installDir)
{
    const QByteArray key = (UpdaterPaths::tempPath + '\n' + installDir).toUtf8();
    return "tarvex-update-" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
}

bool saysWord(QLocalSocket *connection, const QByteArray &word)
{
    const std::unique_ptr<QLocalSocket> socket(connection);
    if (!socket)
        return false;
    for (const QDeadlineTimer deadline(answerTime);
         socket->bytesAvailable() < word.size() && socket->waitForReadyRead(int(deadline.remainingTime()));) {
    }
    return socket->read(word.size()) == word;
}

// Any process of the user may connect to the channel, and an earlier copy may still announce itself there: only the
// word of the very process that was started counts. One that stays silent is ended.
bool comesUp(QLocalServer &listener, platform::StartedProgram &started, const QString &what, const QString &program)
{
    const auto processId = started.processId();
    if (!processId) {
        qDebug().noquote() << what << "cannot be started:" << program;
        return false;
    }
    const QByteArray word = platform::runningWord(*processId);
    for (const QDeadlineTimer deadline(secondStageStarting); !deadline.hasExpired();) {
        if (listener.waitForNewConnection(50) && saysWord(listener.nextPendingConnection(), word))
            return true;
        if (const auto code = started.exitCode()) {
            qDebug().noquote() << what << "ended with" << *code << "before it said that it runs:" << program;
            return false;
        }
    }
    started.end();
    qDebug().noquote() << what << "did not say in" << secondStageStarting / 1000 << "s that it runs:" << program;
    return false;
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

bool startSecondStage(const QString &folder, const QString &archiveAddress, const QString &installDir)
{
    QLocalServer listener;
    if (!listen(listener, channelFor(installDir)))
        return false;
    const QString program = platform::programPath(folder, "tarv");
    platform::StartedProgram copy(program, {archiveAddress, installDir});
    return comesUp(listener, copy, "The copy of Updater", program);
}

void announceSecondStage(const QString &installDir)
{
    platform::sayRunning(channelFor(installDir));
}

bool answersProbe(const QString &program)
{
    QLocalServer listener;
    if (!listen(listener, "tarvex-probe-" + QUuid::createUuid().toString(QUuid::Id128)))
        return false;
    // By its full name, which a program opens without Qt as well.
    platform::StartedProgram probed(program, {platform::probeOption, listener.fullServerName()});
    const bool answered = comesUp(listener, probed, "The program", program);
    // A program holds its files while it runs, and one that has answered has nothing more to do.
    if (!probed.exitCode(answerTime))
        probed.end();
    return answered;
}

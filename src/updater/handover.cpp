#include "updater/handover.h"

#include "platform/platform.h"
#include "updater/updater_paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr char runs[] = "runs";
constexpr int answerTime = 2000;

// Both stages know the installation, and the user's temporary folder keeps the updates of two users apart.
QString channelFor(const QString &installDir)
{
    const QByteArray key = (UpdaterPaths::tempPath + '\n' + installDir).toUtf8();
    return "tarvex-update-" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
}

bool saysItRuns(QLocalSocket *socket)
{
    if (!socket)
        return false;
    while (socket->bytesAvailable() < qint64(sizeof runs - 1) && socket->waitForReadyRead(answerTime)) {
    }
    return socket->read(sizeof runs - 1) == runs;
}

} // namespace

bool startSecondStage(const QString &folder, const QString &archiveAddress, const QString &installDir)
{
    const QString channel = channelFor(installDir);
    QLocalServer listener;
    listener.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(channel);
    if (!listener.listen(channel)) {
        qDebug().noquote() << "Cannot wait for the copy of Updater:" << listener.errorString();
        return false;
    }

    const QString program = platform::programPath(folder, "tarv");
    platform::StartedProgram copy(program, {archiveAddress, installDir});
    if (!copy.isStarted()) {
        qDebug().noquote() << "The copy of Updater cannot be started:" << program;
        return false;
    }
    for (const QDeadlineTimer deadline(secondStageStarting); !deadline.hasExpired();) {
        if (listener.waitForNewConnection(50) && saysItRuns(listener.nextPendingConnection()))
            return true;
        if (const auto code = copy.exitCode()) {
            qDebug().noquote() << "The copy of Updater ended with" << *code
                               << "before it said that it runs:" << program;
            return false;
        }
    }
    qDebug().noquote() << "The copy of Updater did not say in" << secondStageStarting / 1000
                       << "s that it runs:" << program;
    return false;
}

void announceSecondStage(const QString &installDir)
{
    QLocalSocket socket;
    socket.connectToServer(channelFor(installDir));
    if (!socket.waitForConnected(answerTime))
        return;
    socket.write(runs);
    socket.waitForBytesWritten(answerTime);
    socket.disconnectFromServer();
}

#include "platform/probe.h"

#include <QCoreApplication>
#include <QLocalSocket>

namespace platform {

namespace {

constexpr int answerTime = 2000;

} // namespace

QByteArray runningWord(qint64 processId)
{
    return "runs " + QByteArray::number(processId) + '\n';
}

bool sayRunning(const QString &channel)
{
    QLocalSocket socket;
    socket.connectToServer(channel);
    if (!socket.waitForConnected(answerTime))
        return false;
    socket.write(runningWord(QCoreApplication::applicationPid()));
    const bool said = socket.waitForBytesWritten(answerTime);
    socket.disconnectFromServer();
    return said;
}

std::optional<int> answerProbe(const QStringList &arguments)
{
    if (arguments.size() != 2 || arguments[0] != probeOption)
        return std::nullopt;
    return sayRunning(arguments[1]) ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace platform

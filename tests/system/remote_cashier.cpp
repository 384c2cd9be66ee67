#include "system/remote_cashier.h"

#include "platform/platform.h"
#include "support/installed.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QTest>

namespace {

void await(const QString &what, const std::function<bool()> &happened)
{
    if (!QTest::qWaitFor(happened, 120000))
        qFatal("Waited in vain for: %s", qUtf8Printable(what));
}

} // namespace

RemoteCashier::RemoteCashier(const QString &certificate)
{
    m_server.listen("remote_hand");
    qputenv("QT_QPA_GENERIC_PLUGINS", "remote_hand");
    qputenv("REMOTE_HAND_SOCKET", QFile::encodeName(m_server.fullServerName()));
    qputenv("REMOTE_HAND_CERTIFICATE", QFile::encodeName(certificate));
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

void RemoteCashier::equip(const QString &installation)
{
    // Tarvex takes its plug-ins from its own folder alone.
    const QString hand = installation + "/generic/" + QFileInfo(HAND_PLUGIN).fileName();
    if (!QDir().mkpath(installation + "/generic") || !(QFile::exists(hand) || QFile::copy(HAND_PLUGIN, hand)))
        qFatal("Cannot give %s the remote hand", qUtf8Printable(installation));
#ifdef Q_OS_WIN
    // Tarvex finds the libraries that a plug-in imports beside itself or in the system's folder alone.
    const QString library = QFileInfo(HAND_PLUGIN).path() + "/Qt5Test.dll";
    const QString copy = installation + "/Qt5Test.dll";
    if (!QFile::exists(copy) && !QFile::copy(library, copy))
        qFatal("Cannot give %s the library of the remote hand", qUtf8Printable(installation));
#endif
}

bool RemoteCashier::start(const QString &folder)
{
    equip(folder);
    m_process.setWorkingDirectory(folder);
    m_process.start(platform::programPath(folder, "Tarvex"), QStringList());
    await("Tarvex to start",
          [this] { return m_server.hasPendingConnections() || m_process.state() == QProcess::NotRunning; });
    if (!m_server.hasPendingConnections())
        return false;
    m_hand = m_server.nextPendingConnection();
    return true;
}

void RemoteCashier::awaitTarvex()
{
    await("Tarvex to start", [this] { return m_server.hasPendingConnections(); });
    m_hand = m_server.nextPendingConnection();
}

void RemoteCashier::awaitEnd()
{
    await("Tarvex to end", [this] { return m_hand->state() == QLocalSocket::UnconnectedState; });
}

int RemoteCashier::exitCode()
{
    await("the exit code", [this] { return m_process.state() == QProcess::NotRunning; });
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int RemoteCashier::updateToNextVersion(Maker &maker)
{
    const QString release = QDir::homePath() + "/release";
    installAsBooth(release);
    equip(release);
    putNextVersion(release, {"Tarvex", "Updater", "tarv", "TarvexSetup"});
    maker.release(NEXT_VERSION, release);

    trigger("actionUpdate");
    click("btnUpdate");
    const int code = exitCode();
    if (code == 0)
        awaitTarvex();
    return code;
}

void RemoteCashier::editCell(const QString &name, int row, int column, const QString &text)
{
    ask({"edit", name, QString::number(row), QString::number(column), text});
}

QStringList RemoteCashier::ask(const QStringList &command)
{
    QStringList answer;
    await(command.join(' '), [&] {
        if (answer.isEmpty()) {
            m_hand->write(QJsonDocument(QJsonArray::fromStringList(command)).toJson(QJsonDocument::Compact) + '\n');
            await("an answer to " + command.join(' '), [this] { return m_hand->canReadLine(); });
            answer = QJsonDocument::fromJson(m_hand->readLine()).toVariant().toStringList();
        }
        return !answer.isEmpty();
    });
    return answer;
}

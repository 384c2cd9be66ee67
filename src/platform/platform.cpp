#include "platform/platform.h"

#include "platform/native.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

#include <filesystem>

namespace platform {

const QLatin1String protectedPrefix("$protected$");

namespace {

std::vector<std::string> utf8(const QStringList &texts)
{
    std::vector<std::string> list;
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

} // namespace

QString programPath(const QString &folder, const QString &name)
{
    return folder + '/' + name + QString::fromStdString(native::programSuffix());
}

void loadCodeFromInstallation()
{
    native::restrictLibrarySearch();
    // Qt loads the library of these variables, or looks in their folders before its library paths, or takes the
    // kind of plug-in that they name; the programs started from here would inherit them.
    for (const char *variable : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_LOAD_TESTABILITY",
                                 "QT_OPENGL_DLL", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_IM_MODULE"})
        qunsetenv(variable);
    QStringList folders;
    for (const std::string &folder : native::pluginFolders())
        folders.append(QDir::cleanPath(QString::fromStdString(folder)));
    QCoreApplication::setLibraryPaths(folders);
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    return native::startDetached(program.toStdString(), utf8(arguments));
}

StartedProgram::StartedProgram(const QString &program, const QStringList &arguments)
    : m_process(native::startWatched(program.toStdString(), utf8(arguments)))
{
}

std::optional<int> StartedProgram::exitCode(int milliseconds)
{
    if (!m_process)
        return std::nullopt;
    return native::exitCode(*m_process, milliseconds);
}

std::optional<qint64> StartedProgram::processId() const
{
    if (!m_process)
        return std::nullopt;
    return native::processId(*m_process);
}

void StartedProgram::end()
{
    if (m_process)
        native::end(*m_process);
}

std::optional<qint64> peerProcessId(const QLocalSocket &socket)
{
    const qintptr connection = socket.socketDescriptor();
    if (connection == -1)
        return std::nullopt;
    const auto process = native::peerProcessId(connection);
    return process ? std::optional<qint64>(*process) : std::nullopt;
}

bool hasLoadedPrintSupport()
{
    return native::hasLoadedPrintSupport();
}

FileLock::Outcome FileLock::take(const QString &file, int milliseconds)
{
    if (m_lock)
        return Taken;
    switch (native::lockFile(QDir::cleanPath(file).toStdString(), milliseconds, m_lock)) {
    case native::LockResult::Taken:
        return Taken;
    case native::LockResult::HeldElsewhere:
        return HeldElsewhere;
    case native::LockResult::CannotOpen:
        return CannotOpen;
    case native::LockResult::Unknown:
        break;
    }
    return Unknown;
}

void FileLock::release()
{
    m_lock.reset();
}

bool FileLock::holds(const QString &path) const
{
    return m_lock && native::isLockedFile(*m_lock, QDir::cleanPath(path).toStdString());
}

std::optional<QString> protectSecret(const QString &secret)
{
    const auto sealed = native::seal(secret.toStdString());
    if (!sealed)
        return std::nullopt;
    return protectedPrefix + QString::fromLatin1(QByteArray::fromStdString(*sealed).toBase64());
}

QString revealSecret(const QString &stored)
{
    if (!stored.startsWith(protectedPrefix))
        return stored;
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(protectedPrefix.size()).toLatin1());
    return QString::fromStdString(native::unseal(sealed.toStdString()).value_or(""));
}

bool restrictToOwner(const QString &path, QString *reason)
{
    std::string why;
    if (native::restrictToOwner(path.toStdString(), why))
        return true;
    if (reason)
        *reason = QString::fromStdString(why);
    return false;
}

std::optional<QString> tempFolder()
{
    const auto folder = native::tempFolder();
    if (!folder)
        return std::nullopt;
    return QDir::cleanPath(QString::fromStdString(*folder));
}

ProgramFolder::ProgramFolder(const QString &path)
    : m_path(QDir::cleanPath(path)), m_folder(native::makeProgramFolder(m_path.toStdString()))
{
}

bool ProgramFolder::isIntact() const
{
    return m_folder && native::isIntact(*m_folder, m_path.toStdString());
}

bool removeEntirely(const QString &path)
{
    return native::removeEntirely(QDir::cleanPath(path).toStdString());
}

bool isSameFile(const QString &one, const QString &other)
{
    std::error_code error;
    return std::filesystem::equivalent(one.toStdU16String(), other.toStdU16String(), error);
}

bool isWithin(const QString &path, const QString &folder)
{
    // A canonical path passes through no link, so each of its parents is one that the path really lies in.
    for (QString step = QFileInfo(path).canonicalFilePath(); !step.isEmpty();) {
        if (isSameFile(step, folder))
            return true;
        const QString parent = QFileInfo(step).path();
        step = parent == step ? QString() : parent;
    }
    return false;
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Tarvex";
    QDir().mkpath(folder);
    return folder;
}

QString newPdfPath()
{
    const QDir folder(documentsFolder());
    for (QDateTime stamp = QDateTime::currentDateTime();; stamp = stamp.addMSecs(1)) {
        const QString name = stamp.toString("yyyy-MM-dd_HH-mm-ss-zzz") + ".pdf";
        if (!folder.exists(name))
            return folder.filePath(name);
    }
}

bool inputIsTerminal()
{
    return native::inputIsTerminal();
}

void setInputEcho(bool on)
{
    native::setInputEcho(on);
}

std::optional<QString> readInputLine()
{
    const auto line = native::readInputLine();
    if (!line)
        return std::nullopt;
    return QString::fromStdString(*line).remove('\r');
}

void writeError(const QString &text)
{
    native::writeError(text.toStdString());
}

void logToStartingTerminal()
{
    if (!native::attachStartingTerminal())
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        native::writeError((qFormatLogMessage(type, context, message) + '\n').toStdString());
    });
}

} // namespace platform

#include "support/files.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QScopeGuard>

#include <cstdio>

#ifdef Q_OS_WIN
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#endif

#ifdef Q_OS_WIN
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s", qUtf8Printable(path));
}

void writeRecordingProgram(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    if (!QFile::copy(STAND_IN_PROGRAM, path))
        qFatal("Cannot copy the stand-in to %s", qUtf8Printable(path));
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::WriteOwner);
}

#ifdef Q_OS_WIN
// Wine tells where its drives lie, for a folder that is there.
QString hostPath(const QString &path)
{
    using UnixName = char *(__cdecl *)(const wchar_t *);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        qFatal("This Windows test runs only under Wine");
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isRoot())
        existing = QFileInfo(existing).path();
    const QString native = QDir::toNativeSeparators(existing);
    char *name = unixName(reinterpret_cast<const wchar_t *>(native.utf16()));
    if (!name)
        qFatal("Wine has no Unix name for %s", qUtf8Printable(path));
    const QString folder = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    const QString rest = QDir(existing).relativeFilePath(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return rest == "." ? folder : QDir(folder).filePath(rest);
}

namespace {

QJsonArray hostCommand(const QString &program, const QStringList &arguments)
{
    static const QRegularExpression windowsPath("^[A-Za-z]:[/\\\\]");
    QJsonArray command;
    for (const QString &part : QStringList(program) + arguments)
        command << (part.contains(windowsPath) ? hostPath(part) : part);
    return command;
}

std::unique_ptr<QTcpSocket> bridgeConnection(const QJsonObject &request)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, quint16(qEnvironmentVariableIntValue("TARVEX_HOST_BRIDGE")));
    if (!socket->waitForConnected())
        qFatal("No bridge to this machine's programs: %s", qUtf8Printable(socket->errorString()));
    socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    return socket;
}

ProgramRun runOnHost(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    // In the test's working folder, as a program that it starts itself would be, so that relative paths hold.
    const auto socket = bridgeConnection({{"run", hostCommand(program, arguments)},
                                          {"input", QString::fromLatin1(input.toBase64())},
                                          {"folder", hostPath(QDir::currentPath())}});
    QEventLoop loop;
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    if (socket->state() == QAbstractSocket::ConnectedState)
        loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(socket->readAll()).object();
    if (answer.isEmpty())
        qFatal("Cannot run %s", qUtf8Printable(program));
    return {answer["exit"].toInt(), QByteArray::fromBase64(answer["output"].toString().toLatin1()),
            QByteArray::fromBase64(answer["errors"].toString().toLatin1())};
}

} // namespace

HostProcess::HostProcess(const QString &program, const QStringList &arguments)
    : m_channel(bridgeConnection({{"start", hostCommand(program, arguments)}}))
{
}

HostProcess::~HostProcess()
{
    auto &socket = static_cast<QTcpSocket &>(*m_channel);
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected();
}
#else
QString hostPath(const QString &path)
{
    return path;
}

HostProcess::HostProcess(const QString &program, const QStringList &arguments) : m_channel(std::make_unique<QProcess>())
{
    auto &process = static_cast<QProcess &>(*m_channel);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
}

HostProcess::~HostProcess()
{
    auto &process = static_cast<QProcess &>(*m_channel);
    process.closeWriteChannel();
    process.waitForFinished();
}
#endif

QByteArray HostProcess::readLine()
{
    while (!m_channel->canReadLine()) {
        if (!m_channel->waitForReadyRead(30000))
            return {};
    }
    return m_channel->readLine();
}

#ifdef Q_OS_WIN
bool isRunning(qint64 processId)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(processId));
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}
#else
bool isRunning(qint64 processId)
{
    // The state follows the name, which is in brackets and may hold any character.
    const QByteArray status = readFile("/proc/" + QString::number(processId) + "/stat");
    return !status.isEmpty() && status.mid(status.lastIndexOf(')') + 2, 1) != "Z";
}
#endif

qint64 standInProcessId(const QString &path)
{
    QString name = path;
    if (name.endsWith(".exe", Qt::CaseInsensitive))
        name.chop(4);
    bool read = false;
    const qint64 processId = readFile(name + ".pid").toLongLong(&read);
    if (!read)
        qFatal("No process number of %s", qUtf8Printable(path));
    return processId;
}

#ifdef Q_OS_WIN
// Only the user and the system itself are let in, as root is on Linux.
bool readableByOwnerAlone(const QString &path)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray user(int(size), '\0');
    const bool known = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    QByteArray system(SECURITY_MAX_SID_SIZE, '\0');
    DWORD systemSize = SECURITY_MAX_SID_SIZE;
    if (!known || !CreateWellKnownSid(WinLocalSystemSid, nullptr, system.data(), &systemSize))
        return false;
    const PSID self = reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;

    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    const auto freeDescriptor = qScopeGuard([&] { LocalFree(descriptor); });
    bool forSelf = false;
    for (DWORD i = 0; list && i < list->AceCount; ++i) {
        void *entry = nullptr;
        if (!GetAce(list, i, &entry))
            return false;
        auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(entry);
        const PSID sid = &allowed->SidStart;
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE
            || !(EqualSid(sid, self) || EqualSid(sid, system.data())))
            return false;
        forSelf = forSelf || EqualSid(sid, self);
    }
    return forSelf;
}
#else
bool readableByOwnerAlone(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() && file.ownerId() == geteuid() && (file.permissions() & 0x77) == 0;
}
#endif

#ifdef Q_OS_WIN
void shareWithEveryone(const QString &path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;FA;;;WD)", SDDL_REVISION_1, &descriptor,
                                                              nullptr))
        qFatal("Cannot describe a list for everybody");
    const bool done = SetFileSecurityW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                                       DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    if (!done)
        qFatal("Cannot share %s", qUtf8Printable(path));
}

Uncopyable::Uncopyable(const QString &path)
    : m_handle(CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                           GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr))
{
    if (m_handle == INVALID_HANDLE_VALUE)
        qFatal("Cannot hold %s", qUtf8Printable(path));
}

Uncopyable::~Uncopyable()
{
    CloseHandle(m_handle);
}

InUse::InUse(const QString &path)
    : m_handle(CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                           FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
{
    if (m_handle == INVALID_HANDLE_VALUE)
        qFatal("Cannot hold %s", qUtf8Printable(path));
}

InUse::~InUse()
{
    CloseHandle(m_handle);
}

QString shortNameOf(const QString &path)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    std::wstring shortened(GetShortPathNameW(name.c_str(), nullptr, 0), L'\0');
    const DWORD size = GetShortPathNameW(name.c_str(), shortened.data(), DWORD(shortened.size()));
    if (size == 0 || size >= shortened.size())
        qFatal("No short name for %s", qUtf8Printable(path));
    return QFileInfo(QString::fromWCharArray(shortened.c_str(), int(size))).fileName();
}
#else
void shareWithEveryone(const QString &path)
{
    if (chmod(QFile::encodeName(path), 0666) != 0)
        qFatal("Cannot share %s", qUtf8Printable(path));
}

Uncopyable::Uncopyable(const QString &path)
{
    if (mkfifo(QFile::encodeName(path), S_IRWXU) != 0)
        qFatal("Cannot make the pipe %s", qUtf8Printable(path));
}

Uncopyable::~Uncopyable() = default;

QString shortNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}
#endif

void hardLink(const QString &file, const QString &link)
{
#ifdef Q_OS_WIN
    const bool made = CreateHardLinkW(QDir::toNativeSeparators(link).toStdWString().c_str(),
                                      QDir::toNativeSeparators(file).toStdWString().c_str(), nullptr);
#else
    const bool made = ::link(QFile::encodeName(file), QFile::encodeName(link)) == 0;
#endif
    if (!made)
        qFatal("Cannot link %s to %s", qUtf8Printable(link), qUtf8Printable(file));
}

void renameOver(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    const bool renamed = MoveFileExW(QDir::toNativeSeparators(from).toStdWString().c_str(),
                                     QDir::toNativeSeparators(to).toStdWString().c_str(), MOVEFILE_REPLACE_EXISTING);
#else
    const bool renamed = ::rename(QFile::encodeName(from), QFile::encodeName(to)) == 0;
#endif
    if (!renamed)
        qFatal("Cannot rename %s over %s", qUtf8Printable(from), qUtf8Printable(to));
}

void symbolicLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    const bool made = runProgram("ln", {"-s", target, link}).exitCode == 0;
#else
    const bool made = QFile::link(target, link);
#endif
    if (!made)
        qFatal("Cannot link %s to %s", qUtf8Printable(link), qUtf8Printable(target));
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input)
{
#ifdef Q_OS_WIN
    if (!program.endsWith(".exe", Qt::CaseInsensitive))
        return runOnHost(program, arguments, input);
#endif
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (!process.waitForStarted())
        qFatal("Cannot start %s", qUtf8Printable(program));
    process.write(input);
    process.closeWriteChannel();
    loop.exec();

    const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {exitCode, process.readAllStandardOutput(), process.readAllStandardError()};
}

#include "support/files.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QScopeGuard>

#ifdef Q_OS_WIN
#include <windows.h>

#include <aclapi.h>
#else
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
QString hostProgram(const QString &name)
{
    for (const QString folder : {"Z:/usr/bin/", "Z:/bin/"}) {
        if (QFileInfo::exists(folder + name))
            return folder + name;
    }
    return name;
}

// Wine tells where its drives lie.
QString hostPath(const QString &path)
{
    using UnixName = char *(__cdecl *)(const wchar_t *);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        qFatal("This Windows test runs only under Wine");
    char *name = unixName(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).utf16()));
    if (!name)
        qFatal("Wine has no Unix name for %s", qUtf8Printable(path));
    const QString result = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}
#else
QString hostProgram(const QString &name)
{
    return name;
}

QString hostPath(const QString &path)
{
    return path;
}
#endif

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

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    process.start(program.contains('/') ? program : hostProgram(program), arguments);
    if (!process.waitForStarted())
        qFatal("Cannot start %s", qUtf8Printable(program));
    process.write(input);
    process.closeWriteChannel();
    loop.exec();

    const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {exitCode, process.readAllStandardOutput(), process.readAllStandardError()};
}

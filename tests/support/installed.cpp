#include "support/installed.h"

#include "platform/platform.h"

#include <QFileInfo>
#include <QLockFile>
#include <QMap>

#ifdef Q_OS_WIN
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <windows.h>
#endif

void installPrograms(const QString &folder)
{
    // Tests run side by side, and every install writes install_manifest.txt in the build folder.
    QLockFile lock(BUILD_FOLDER "/install.lock");
    lock.setStaleLockTime(0);
    lock.lock();
    // CMake passes over a file whose time is within a second of its source's, as a stand-in written just after the
    // build has linked that source may be: every file is installed, whatever it finds in its place.
    const ProgramRun run = runProgram(CMAKE_PROGRAM, {"-E", "env", "CMAKE_INSTALL_ALWAYS=1", CMAKE_PROGRAM, "--install",
                                                      BUILD_FOLDER, "--prefix", folder});
    if (run.exitCode != 0)
        qFatal("Cannot install: %s", run.errors.constData());
}

void installAsBooth(const QString &folder)
{
#ifdef Q_OS_WIN
    const ProgramRun run = runProgram(PYTHON_PROGRAM, {"-m", "zipfile", "-e", WINDOWS_ZIP, folder});
    if (run.exitCode != 0)
        qFatal("Cannot unpack the booth's archive: %s", run.errors.constData());
#else
    installPrograms(folder);
#endif
}

void putNextVersion(const QString &folder, const QStringList &names)
{
    const QMap<QString, QString> next = {{"Tarvex", NEXT_TARVEX_PROGRAM},
                                         {"Updater", NEXT_UPDATER_PROGRAM},
                                         {"tarv", NEXT_UPDATER_PROGRAM},
                                         {"TarvexSetup", NEXT_SETUP_PROGRAM}};
    for (const QString &name : names) {
        const QString program = platform::programPath(folder, name);
        if (!next.contains(name) || (QFile::exists(program) && !QFile::remove(program))
            || !QFile::copy(next[name], program))
            qFatal("Cannot put the next %s into %s", qUtf8Printable(name), qUtf8Printable(folder));
    }
}

#ifdef Q_OS_WIN
namespace {

QByteArray takeAvailable(HANDLE pipe)
{
    QByteArray taken;
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        QByteArray chunk(int(available), '\0');
        DWORD read = 0;
        if (!ReadFile(pipe, chunk.data(), available, &read, nullptr))
            break;
        taken += chunk.left(int(read));
    }
    return taken;
}

bool anyoneRuns(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
    if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr))
        qFatal("Cannot ask the job how many run: %lu", GetLastError());
    return accounting.ActiveProcesses > 0;
}

} // namespace

// A program started through the shell inherits no pipe, but it stays in the job of the one that started it. All
// write into one pipe, which is read while the event loop turns, so that the test's servers can answer them.
ProgramRun runWithSuccessors(const QString &program, const QStringList &arguments)
{
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!job || !CreatePipe(&reading, &writing, &inherited, 0)
        || !SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0))
        qFatal("Cannot make a job and a pipe: %lu", GetLastError());
    const auto close = qScopeGuard([&] {
        CloseHandle(reading);
        CloseHandle(job);
    });

    // Suspended until it is in the job, so that nothing it starts escapes.
    QProcess process;
    process.setWorkingDirectory(QFileInfo(program).path());
    process.setCreateProcessArgumentsModifier([&](QProcess::CreateProcessArguments *call) {
        call->flags |= CREATE_SUSPENDED;
        call->startupInfo->hStdOutput = writing;
        call->startupInfo->hStdError = writing;
    });
    process.start(program, arguments);
    const bool started = process.waitForStarted();
    CloseHandle(writing);
    if (!started)
        qFatal("Cannot start %s", qUtf8Printable(program));
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const PROCESS_INFORMATION *first = process.pid();
    QT_WARNING_POP
    if (!AssignProcessToJobObject(job, first->hProcess) || ResumeThread(first->hThread) == DWORD(-1))
        qFatal("Cannot run %s in a job: %lu", qUtf8Printable(program), GetLastError());

    QByteArray output;
    while (anyoneRuns(job)) {
        output += takeAvailable(reading);
        QTest::qWait(10);
    }
    process.waitForFinished();
    output += takeAvailable(reading);
    const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {exitCode, output, {}};
}
#else
// Each successor inherits the pipe, so cat reads on until the last of them has ended.
ProgramRun runWithSuccessors(const QString &program, const QStringList &arguments)
{
    const QString line = R"(cd "${0%/*}" && "$0" "$@" 2>&1 | cat)";
    return runProgram("bash", QStringList{"-o", "pipefail", "-c", line, program} + arguments);
}
#endif

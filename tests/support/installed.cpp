#include "support/installed.h"

#include <QLockFile>

void installPrograms(const QString &folder)
{
    // Tests run side by side, and every install writes install_manifest.txt in the build folder.
    QLockFile lock(BUILD_FOLDER "/install.lock");
    lock.setStaleLockTime(0);
    lock.lock();
    const ProgramRun run = runProgram(CMAKE_PROGRAM, {"--install", BUILD_FOLDER, "--prefix", folder});
    if (run.exitCode != 0)
        qFatal("Cannot install: %s", run.errors.constData());
}

// Each successor inherits the pipe, so cat reads on until the last of them has ended.
ProgramRun runWithSuccessors(const QString &program, const QStringList &arguments)
{
    const QString line = R"(cd "${0%/*}" && "$0" "$@" 2>&1 | cat)";
    return runProgram("bash", QStringList{"-o", "pipefail", "-c", line, program} + arguments);
}

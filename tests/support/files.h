#pragma once

#include <QIODevice>
#include <QStringList>

#include <memory>

/// Empty for a file that is not there.
QByteArray readFile(const QString &path);

/// Creates the folders on the way.
void writeFile(const QString &path, const QByteArray &content);

/// A stand-in for a program at `path`, with ".exe" on Windows: it writes its arguments, each in brackets, into
/// NAME.started beside itself, NAME being `path` without ".exe", and its working folder into the file that the
/// environment's STAND_IN_FOLDER names, if any; then it ends once there is no NAME.held beside it. Probed, it answers
/// as a program of the version in NAME.version, or else of NEXT_VERSION, once there is no NAME.held, and then ends
/// once there is no NAME.lingers. Started while there is a NAME.held or a NAME.lingers, it writes its process number
/// into NAME.pid, and when probed the channel into NAME.probed.
void writeRecordingProgram(const QString &path);

/// Whether the process with the number `processId` runs; one that has ended but is not yet waited for does not.
bool isRunning(qint64 processId);

/// The process number that a stand-in at `path` wrote when it last started held or lingering.
qint64 standInProcessId(const QString &path);

/// A path as this machine's own programs see it: a Windows test under Wine has paths of its own.
QString hostPath(const QString &path);

/// Whether nobody but the current user may open the file: by its mode on Linux, by its access list on Windows.
bool readableByOwnerAlone(const QString &path);

/// Lets everybody read the file and write to it: by its mode on Linux, by its access list on Windows.
void shareWithEveryone(const QString &path);

/// A file that no copy can read, so that a copy fails part way as on a full disk: a pipe, or on Windows a file held
/// open that its holder shares with nobody.
class Uncopyable
{
public:
    explicit Uncopyable(const QString &path);
    ~Uncopyable();
    Uncopyable(const Uncopyable &) = delete;
    Uncopyable &operator=(const Uncopyable &) = delete;

private:
    [[maybe_unused]] void *m_handle = nullptr; // held on Windows
};

#ifdef Q_OS_WIN
/// An existing file held open as Windows holds the file of a running program: it can be read, but neither removed nor
/// replaced.
class InUse
{
public:
    explicit InUse(const QString &path);
    ~InUse();
    InUse(const InUse &) = delete;
    InUse &operator=(const InUse &) = delete;

private:
    void *m_handle;
};
#endif

/// The short name that Windows also opens an existing file or folder by, such as BACKUP~1; the name itself where the
/// system gives none.
QString shortNameOf(const QString &path);

/// A second name of the file `file`, at `link`, which opens it as its first does.
void hardLink(const QString &file, const QString &link);

/// Renames `from` to `to` in one step, replacing the file there, as a backup is restored by hand.
void renameOver(const QString &from, const QString &to);

/// A symbolic link at `link` that leads to `target`, made as this machine's own tools make one: under Wine a Unix
/// link, which a Windows program opens as what it leads to.
void symbolicLink(const QString &target, const QString &link);

/// The names in a folder, hidden ones included, sorted.
QStringList namesIn(const QString &folder);

struct ProgramRun
{
    int exitCode;
    QByteArray output;
    QByteArray errors;
};

/// Runs a program to its end. The event loop keeps turning, so the test's own servers can answer it. A Windows test
/// runs this machine's own programs, all but those with ".exe", through the bridge that it was started with, in its
/// working folder, and gives them the paths of this machine in place of its own.
ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = {});

/// One of this machine's own programs, running beside the test until this ends, which closes its standard input.
class HostProcess
{
public:
    HostProcess(const QString &program, const QStringList &arguments);
    ~HostProcess();

    /// The next line of its standard output, waited for; empty if it ends first.
    QByteArray readLine();

private:
    std::unique_ptr<QIODevice> m_channel;
};

#pragma once

#include <QStringList>

#include <memory>
#include <optional>

class QLocalSocket;

/// What the operating system provides. Every path is written with "/".
namespace platform {

/// The file of the program `name` in `folder`, with ".exe" where the system wants one.
QString programPath(const QString &folder, const QString &name);

/// Makes the program load code from its installation and the system alone, and is its first act. Libraries that it
/// loads by name while it runs come from its own folder or the system's, never from the working folder or PATH. Qt
/// takes its plug-ins from the program's own folder alone, and on Linux, where an installation ships none, from the
/// system's Qt: never from a folder that the environment names, nor from one that Qt would derive from what lies
/// around the installation. No variable of the environment makes Qt load a library or a kind of plug-in that it
/// names, here or in the programs started from here.
void loadCodeFromInstallation();

/// Starts a program that outlives this one, with its own folder as its working directory.
bool startDetached(const QString &program, const QStringList &arguments = {});

namespace native {
struct Process;
}

/// A program started as by `startDetached`, which this one can wait for a while. It runs on when this one ends.
class StartedProgram
{
public:
    StartedProgram(const QString &program, const QStringList &arguments);

    bool isStarted() const { return m_process != nullptr; }
    /// Its exit code, once it has ended; waits at most `milliseconds` for that. Nothing for a program not started.
    std::optional<int> exitCode(int milliseconds = 0);
    /// The number by which it knows itself; nothing for a program not started, or one that the system did not name.
    std::optional<qint64> processId() const;
    /// Ends it, if it still runs, so that it holds none of its files any more.
    void end();

private:
    std::shared_ptr<native::Process> m_process;
};

/// The process that the system names as the other end of a local connection, which is the one that opened it: what
/// the connection says of its writer counts for nothing. Nothing when the system does not say.
std::optional<qint64> peerProcessId(const QLocalSocket &socket);

/// Whether Qt has loaded its plug-in of print support, without which no job reaches a printer of the system. Qt loads
/// it only when printers are first asked for.
bool hasLoadedPrintSupport();

namespace native {
struct Lock;
}

/// The lock of a file. One process at a time holds it, whatever path names the file (a hard or symbolic link, and on
/// Windows also any letter case, its short name or a trailing dot), and it is let go at the latest when that process
/// ends, also when it is killed; no program that it starts inherits it.
class FileLock
{
public:
    /// CannotOpen: the file is not there, or cannot be opened. Unknown: it opens, but whether another process holds
    /// its lock cannot be learnt; so also for a file that processes may reach by ways that the lock does not pass:
    /// on Linux one on a FUSE, overlay or network file system, or in a folder on one; on Windows one on a network
    /// drive or share.
    enum Outcome { Taken, HeldElsewhere, CannotOpen, Unknown };

    FileLock() = default;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock() { release(); }

    /// Waits at most `milliseconds` for another holder to let go.
    Outcome take(const QString &file, int milliseconds = 0);
    /// On Linux this closes a descriptor of the file, which ends every lock that SQLite holds on it in this process:
    /// let a database's lock go only once its connections are closed.
    void release();
    /// Whether the lock is held and `path` still opens the file that it was taken on. A file put in its place
    /// meanwhile, as by renaming another over it, has a lock of its own, which this one is not.
    bool holds(const QString &path) const;

private:
    std::shared_ptr<native::Lock> m_lock;
};

/// A secret as text that only the current user of this machine can turn back.
std::optional<QString> protectSecret(const QString &secret);

/// The secret behind a stored text. A text that was never protected is its own secret. One that was protected for
/// somebody else reads as empty, so that the user is asked for it again.
QString revealSecret(const QString &stored);

/// Makes a file readable and writable by the current user alone: its mode on Linux, its access list on Windows.
/// False where the file system keeps no such rights (FAT), or the file is not there; `reason`, if given, is then the
/// system's word for it.
bool restrictToOwner(const QString &path, QString *reason = nullptr);

/// A temporary folder that belongs to the current user alone, without a trailing "/".
std::optional<QString> tempFolder();

namespace native {
struct Folder;
}

/// A new folder for programs with administrator rights to run from. On Windows only administrators and the system may
/// change it, or even open it, from the moment it exists, and while the object lives nobody can move, replace or
/// remove it. On Linux, where programs run with the rights of the user who starts them, it is that user's alone.
class ProgramFolder
{
public:
    /// Makes it at `path`, where nothing may be yet.
    explicit ProgramFolder(const QString &path);

    bool isMade() const { return m_folder != nullptr; }
    QString path() const { return m_path; }
    /// Whether its path still leads to it, and it still has the owner and access list that it was made with.
    bool isIntact() const;
    /// Lets it go, so that it can be removed.
    void release() { m_folder.reset(); }

private:
    QString m_path;
    std::shared_ptr<native::Folder> m_folder;
};

/// Removes a file, a link, or a folder with its content. A link, also on Windows a junction, goes as itself, and
/// nothing is removed through one: where the system would open what it leads to in its place, it stays. True if
/// nothing is left at `path`.
bool removeEntirely(const QString &path);

/// Whether two paths open the same file or folder, however each is spelt: on Windows letter case, short names and
/// trailing dots lead to the same one. False when either is not there.
bool isSameFile(const QString &one, const QString &other);

/// Whether `path` is `folder` or lies below it, decided by what the two open, however they are spelt.
bool isWithin(const QString &path, const QString &folder);

/// The user's own Documents/Tarvex, made if it is missing, for what the booth keeps outside its installation.
QString documentsFolder();

/// An unused, time-stamped name in documentsFolder, for a print job that goes to a file.
QString newPdfPath();

bool inputIsTerminal();
void setInputEcho(bool on);

/// A line of standard input, as typed at the terminal or written into a pipe in UTF-8; nothing once the input has
/// ended.
std::optional<QString> readInputLine();
void writeError(const QString &text);

/// Sends the log (qDebug and its kin) to standard error, as the terminal that the program was started from shows it.
/// On Windows a program with a window has that only when it asks: its standard error if one was handed to it, or
/// else the console of the program that started it.
void logToStartingTerminal();

} // namespace platform

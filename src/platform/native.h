#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// What differs between Windows and Linux; the rest of the code uses it through platform.h.
/// Texts are UTF-8. There is no Qt here, so that the Windows half compiles with MinGW alone.
namespace platform::native {

std::string programSuffix();
/// Libraries that the program loads by name while it runs come from its own folder and the system's alone.
void restrictLibrarySearch();
/// The folders that Qt may take plug-ins from: that of this program's own file, and on Linux, where an installation
/// ships none, the one where the system's Qt keeps its own.
std::vector<std::string> pluginFolders();
bool startDetached(const std::string &program, const std::vector<std::string> &arguments);

/// A program started as by `startDetached`, which this one can still wait for. Each half defines it.
struct Process;
/// Nothing when the program did not start.
std::shared_ptr<Process> startWatched(const std::string &program, const std::vector<std::string> &arguments);
/// Its exit code, once it has ended; waits at most `milliseconds` for that.
std::optional<int> exitCode(Process &process, int milliseconds);
/// The system's number for it, as the program itself knows it; nothing when the system did not say.
std::optional<std::int64_t> processId(const Process &process);
/// Ends it, if it still runs, and waits for its end.
void end(Process &process);

/// The process at the other end of a local connection, by the system's handle of this end.
std::optional<std::int64_t> peerProcessId(std::intptr_t connection);

bool hasLoadedPrintSupport();

enum class LockResult { Taken, HeldElsewhere, CannotOpen, Unknown };
/// The lock of a file, held while the object lives. Each half defines it.
struct Lock;
/// Takes the lock of a file as `FileLock` describes it, waiting at most `milliseconds` for another holder; `lock` is
/// set when it is taken.
LockResult lockFile(const std::string &file, int milliseconds, std::shared_ptr<Lock> &lock);
/// Whether `path` opens the file that `lock` was taken on.
bool isLockedFile(const Lock &lock, const std::string &path);
#ifndef _WIN32
/// Whether the locks on a Linux file system of this type, statfs's f_type, hold for every process that can reach its
/// files: those of a disk of this machine, or of its memory. A FUSE or overlay file system passes them on within one
/// of its mounts at most, and a network file system between machines only where it is set up to.
bool locksHoldOn(std::uint32_t fileSystemType);
#endif

std::optional<std::string> seal(const std::string &secret);
std::optional<std::string> unseal(const std::string &sealed);

std::optional<std::string> tempFolder();

/// On failure `reason` is the system's word for it.
bool restrictToOwner(const std::string &path, std::string &reason);

/// A folder made by `makeProgramFolder`, held while the object lives. Each half defines it.
struct Folder;
/// Makes a new folder that only administrators and the system may change (on Linux the current user alone), with
/// that access list from the moment it exists. Nothing when something is at `path` already or it cannot be made so.
std::shared_ptr<Folder> makeProgramFolder(const std::string &path);
/// Whether `path` still leads to the folder, which still has the owner and access list that it was made with.
bool isIntact(const Folder &folder, const std::string &path);

/// Removes a file, a link, or a folder with its content, and never what a link leads to. True if nothing is left.
bool removeEntirely(const std::string &path);

bool inputIsTerminal();
void setInputEcho(bool on);

/// A line of standard input without its line break; nothing once the input has ended.
std::optional<std::string> readInputLine();
/// Standard error as the terminal shows it.
void writeError(const std::string &text);
/// Whether the program has a standard error now, which Qt does not use unless it is told: false on Linux, where it
/// always writes there, and on Windows when it was given none and its starter has no console.
bool attachStartingTerminal();

} // namespace platform::native

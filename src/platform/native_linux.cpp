#include "platform/native.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iostream>
#include <link.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace platform::native {
namespace {

constexpr size_t nonceSize = crypto_secretbox_NONCEBYTES;
constexpr size_t overhead = nonceSize + crypto_secretbox_MACBYTES;

unsigned char *bytes(std::string &text)
{
    return reinterpret_cast<unsigned char *>(text.data());
}

const unsigned char *bytes(const std::string &text)
{
    return reinterpret_cast<const unsigned char *>(text.data());
}

QString keyPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tarvex/secret.key";
}

std::optional<std::string> readKey()
{
    QFile file(keyPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return file.readAll().toStdString();
}

// A temporary file is born 0600, and renaming it never replaces a key that is there.
void createKey()
{
    std::string key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(bytes(key));
    QDir().mkpath(QFileInfo(keyPath()).path());
    QTemporaryFile file(keyPath());
    if (file.open() && file.write(QByteArray::fromStdString(key)) > 0 && file.flush() && fsync(file.handle()) == 0)
        file.setAutoRemove(!file.rename(keyPath()));
}

} // namespace

std::string programSuffix()
{
    return {};
}

// The dynamic linker looks only where the system and the program's own file say, before the program runs.
void restrictLibrarySearch() {}

std::vector<std::string> pluginFolders()
{
    const QString program = QFileInfo("/proc/self/exe").symLinkTarget();
    return {QFileInfo(program).path().toStdString(), QLibraryInfo::location(QLibraryInfo::PluginsPath).toStdString()};
}

bool startDetached(const std::string &program, const std::vector<std::string> &arguments)
{
    QStringList list;
    for (const std::string &argument : arguments)
        list << QString::fromStdString(argument);
    const QString file = QString::fromStdString(program);
    return QProcess::startDetached(file, list, QFileInfo(file).absolutePath());
}

struct Process
{
    pid_t pid;
    std::optional<int> exitCode;
};

// Apart from this one's terminal, as Qt starts a detached program, so that closing that terminal does not end it.
std::shared_ptr<Process> startWatched(const std::string &program, const std::vector<std::string> &arguments)
{
    std::vector<char *> argv = {const_cast<char *>(program.c_str())};
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The path is taken before the change of folder, which a relative one would follow.
    const QFileInfo file(QString::fromStdString(program));
    const std::string path = file.absoluteFilePath().toStdString();
    const std::string folder = file.absolutePath().toStdString();
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed)
        return nullptr;
    return std::make_shared<Process>(Process{pid, std::nullopt});
}

std::optional<int> exitCode(Process &process, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!process.exitCode) {
        int status = 0;
        const pid_t ended = waitpid(process.pid, &status, WNOHANG);
        if (ended == process.pid)
            process.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (ended < 0 && errno != EINTR)
            process.exitCode = -1;
        else if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return process.exitCode;
}

std::optional<std::int64_t> processId(const Process &process)
{
    return process.pid;
}

void end(Process &process)
{
    if (process.exitCode)
        return;
    kill(process.pid, SIGKILL);
    exitCode(process, 5000);
}

bool locksHoldOn(std::uint32_t fileSystemType)
{
    // By the kernel's magic numbers. Any other, a stack over another file system or one that the kernel reaches
    // through a program or a network among them, cannot be known to pass them on.
    static constexpr std::uint32_t local[] = {
        0xEF53,     // ext2, ext3, ext4
        0x58465342, // xfs
        0x9123683E, // btrfs
        0x2FC12FC1, // zfs
        0xCA451A4E, // bcachefs
        0xF2F52010, // f2fs
        0x3153464A, // jfs
        0x52654973, // reiserfs
        0x3434,     // nilfs2
        0x4D44,     // fat
        0x2011BAB0, // exfat
        0x5346544E, // ntfs, ntfs3
        0x4244,     // hfs
        0x482B,     // hfsplus
        0x15013346, // udf
        0x01021994, // tmpfs
        0x858458F6, // ramfs
    };
    return std::find(std::begin(local), std::end(local), fileSystemType) != std::end(local);
}

namespace {

bool locksHoldOnFolder(const std::string &path)
{
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    struct statfs system = {};
    return statfs(folder.empty() ? "." : folder.c_str(), &system) == 0 && locksHoldOn(std::uint32_t(system.f_type));
}

// The file's own file system, and those of the folders that lead to it by its name and by the name that it really
// has: SQLite keeps its journal in the latter, and an overlay answers for a file that it shows with the file system
// that the file lies on below it.
bool locksHoldAt(int descriptor, const std::string &file)
{
    struct statfs system = {};
    if (fstatfs(descriptor, &system) != 0 || !locksHoldOn(std::uint32_t(system.f_type)))
        return false;
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(file.c_str(), nullptr), &std::free);
    return real && locksHoldOnFolder(file) && locksHoldOnFolder(real.get());
}

} // namespace

std::optional<std::int64_t> peerProcessId(std::intptr_t connection)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (getsockopt(int(connection), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer || peer.pid <= 0)
        return std::nullopt;
    return peer.pid;
}

// Among the libraries of this process, by its file name.
bool hasLoadedPrintSupport()
{
    bool loaded = false;
    dl_iterate_phdr(
        [](dl_phdr_info *library, size_t, void *found) {
            const std::string path = library->dlpi_name ? library->dlpi_name : "";
            if (path.substr(path.find_last_of('/') + 1) == "libcupsprintersupport.so")
                *static_cast<bool *>(found) = true;
            return 0;
        },
        &loaded);
    return loaded;
}

// A descriptor that is closed with its holder.
struct OwnDescriptor
{
    explicit OwnDescriptor(int descriptor) : descriptor(descriptor) {}
    OwnDescriptor(const OwnDescriptor &) = delete;
    OwnDescriptor &operator=(const OwnDescriptor &) = delete;
    ~OwnDescriptor() { close(descriptor); }

    int descriptor;
};

struct Lock : OwnDescriptor
{
    using OwnDescriptor::OwnDescriptor;
};

// The lock of the file itself, which every link to it opens. The descriptor goes with no program that this one
// starts, and stays open while it waits: SQLite's own locks in this process go whenever any descriptor of the file is
// closed. Opened without waiting for a writer, should the name lead to a pipe.
LockResult lockFile(const std::string &file, int milliseconds, std::shared_ptr<Lock> &lock)
{
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return LockResult::CannotOpen;
    auto opened = std::make_shared<Lock>(descriptor);
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return LockResult::CannotOpen;
    if (!locksHoldAt(descriptor, file))
        return LockResult::Unknown;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            lock = std::move(opened);
            return LockResult::Taken;
        }
        const int reason = errno;
        if (reason == EINTR)
            continue;
        if (reason != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return reason == EWOULDBLOCK ? LockResult::HeldElsewhere : LockResult::Unknown;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// The path is followed, as the lock was taken through it.
bool isLockedFile(const Lock &lock, const std::string &path)
{
    struct stat held = {};
    struct stat there = {};
    return fstat(lock.descriptor, &held) == 0 && stat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev
           && held.st_ino == there.st_ino;
}

std::optional<std::string> seal(const std::string &secret)
{
    if (sodium_init() < 0)
        return std::nullopt;
    if (!QFile::exists(keyPath()))
        createKey();
    const auto key = readKey();
    if (!key)
        return std::nullopt;

    std::string sealed(overhead + secret.size(), '\0');
    randombytes_buf(bytes(sealed), nonceSize);
    crypto_secretbox_easy(bytes(sealed) + nonceSize, bytes(secret), secret.size(), bytes(sealed), bytes(*key));
    return sealed;
}

std::optional<std::string> unseal(const std::string &sealed)
{
    const auto key = readKey();
    if (sodium_init() < 0 || !key || sealed.size() < overhead)
        return std::nullopt;

    std::string secret(sealed.size() - overhead, '\0');
    const unsigned char *nonce = bytes(sealed);
    if (crypto_secretbox_open_easy(bytes(secret), nonce + nonceSize, sealed.size() - nonceSize, nonce, bytes(*key)))
        return std::nullopt;
    return secret;
}

// TMPDIR is shared, and a program is run from here: nobody else may have made the folder or be able to write to it.
std::optional<std::string> tempFolder()
{
    const QString path = QDir::tempPath() + "/tarvex-" + QString::number(geteuid());
    const QByteArray name = QFile::encodeName(path);
    mkdir(name, S_IRWXU);

    struct stat status = {};
    if (lstat(name, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid() || chmod(name, S_IRWXU))
        return std::nullopt;
    return path.toStdString();
}

bool restrictToOwner(const std::string &path, std::string &reason)
{
    if (chmod(path.c_str(), S_IRUSR | S_IWUSR) == 0)
        return true;
    reason = std::strerror(errno);
    return false;
}

bool inputIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

void setInputEcho(bool on)
{
    termios mode = {};
    if (tcgetattr(STDIN_FILENO, &mode) != 0)
        return;
    mode.c_lflag = on ? mode.c_lflag | ECHO : mode.c_lflag & ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

std::optional<std::string> readInputLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    return line;
}

void writeError(const std::string &text)
{
    std::cerr << text << std::flush;
}

bool attachStartingTerminal()
{
    return false;
}

struct Folder : OwnDescriptor
{
    using OwnDescriptor::OwnDescriptor;
};

namespace {

bool isOwnAndPrivate(const struct stat &status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace

// Programs run as the user who starts them, from the user's own temporary folder: the folder is that user's alone.
std::shared_ptr<Folder> makeProgramFolder(const std::string &path)
{
    if (mkdir(path.c_str(), S_IRWXU) != 0)
        return nullptr;
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    auto folder = std::make_shared<Folder>(descriptor);
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !isOwnAndPrivate(status))
        return nullptr;
    return folder;
}

bool isIntact(const Folder &folder, const std::string &path)
{
    struct stat held = {};
    struct stat there = {};
    return fstat(folder.descriptor, &held) == 0 && lstat(path.c_str(), &there) == 0 && isOwnAndPrivate(held)
           && held.st_dev == there.st_dev && held.st_ino == there.st_ino;
}

namespace {

// Each entry is taken from the folder already opened, so that a link put in the place of a folder on the way leads
// nowhere. Goes on past an entry that stays, as far as it can.
bool removeAt(int parent, const char *name)
{
    struct stat status = {};
    if (fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return unlinkat(parent, name, 0) == 0;

    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *entries = folder < 0 ? nullptr : fdopendir(folder);
    if (!entries) {
        if (folder >= 0)
            close(folder);
        return false;
    }
    bool emptied = true;
    while (const dirent *entry = readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            emptied = removeAt(folder, entry->d_name) && emptied;
    }
    closedir(entries);
    return emptied && unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

} // namespace

bool removeEntirely(const std::string &path)
{
    return removeAt(AT_FDCWD, path.c_str());
}

} // namespace platform::native

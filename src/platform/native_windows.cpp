#include "platform/native.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>
#include <wincrypt.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

namespace platform::native {
namespace {

std::wstring wide(const std::string &text)
{
    const int length = static_cast<int>(text.size());
    std::wstring result(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), static_cast<int>(result.size()));
    return result;
}

std::string narrow(const wchar_t *text, int length)
{
    std::string result(WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    return result;
}

// In the language of the system, without the line break that ends it.
std::string systemMessage(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string message = length ? narrow(text, static_cast<int>(length)) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

// The rules of CommandLineToArgvW: backslashes are doubled only in front of a quote.
std::string quoted(const std::string &argument)
{
    std::string result = "\"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '"')
            result.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        result += c;
    }
    return result.append(backslashes, '\\') + '"';
}

template <typename Crypt>
std::optional<std::string> throughDpapi(Crypt crypt, std::string data)
{
    DATA_BLOB in = {static_cast<DWORD>(data.size()), reinterpret_cast<BYTE *>(data.data())};
    DATA_BLOB out = {};
    if (!crypt(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    std::string result(reinterpret_cast<const char *>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    return result;
}

// Where this program's log goes, once it has asked for it; what it starts writes there too.
HANDLE logHandle = nullptr;

// Started directly, the program inherits the log. Windows refuses this way to a program whose manifest asks for
// administrator rights, unless this one has them already. No file name holds a quote.
HANDLE startWithLog(const std::wstring &file, const std::wstring &line, const std::wstring &folder)
{
    std::wstring command = L"\"" + file + L"\"";
    if (!line.empty())
        command += L" " + line;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = logHandle;
    startup.hStdError = logHandle;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(file.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started))
        return nullptr;
    CloseHandle(started.hThread);
    return started.hProcess;
}

// The shell, unlike CreateProcess, can start a program whose manifest asks for administrator rights, but it hands
// on no log: it is the way when this program has no log or lacks those rights. The shell may start it without
// giving its handle: it then runs unwatched.
bool startThroughShell(const std::wstring &file, const std::wstring &line, const std::wstring &folder, HANDLE &process)
{
    SHELLEXECUTEINFOW call = {};
    call.cbSize = sizeof call;
    call.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    call.lpFile = file.c_str();
    call.lpParameters = line.empty() ? nullptr : line.c_str();
    call.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    call.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&call))
        return false;
    process = call.hProcess;
    return true;
}

} // namespace

std::string programSuffix()
{
    return ".exe";
}

std::vector<std::string> pluginFolders()
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    const size_t folder = path.find_last_of(L'\\', length);
    if (length == 0 || folder == std::wstring::npos)
        return {};
    std::replace(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(folder), L'\\', L'/');
    return {narrow(path.data(), static_cast<int>(folder))};
}

struct Process
{
    explicit Process(HANDLE handle) : handle(handle) {}
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    ~Process()
    {
        if (handle)
            CloseHandle(handle);
    }

    HANDLE handle;
};

std::shared_ptr<Process> startWatched(const std::string &program, const std::vector<std::string> &arguments)
{
    std::wstring file = wide(program);
    std::replace(file.begin(), file.end(), L'/', L'\\');
    std::wstring line;
    for (const std::string &argument : arguments)
        line += (line.empty() ? L"" : L" ") + wide(quoted(argument));
    // Windows looks in the working folder for a library that is not beside the program, and holds what it finds
    // there: Updater's copy must never take one from the installation that it replaces.
    const size_t name = file.find_last_of(L'\\');
    const std::wstring folder = name == std::wstring::npos ? std::wstring() : file.substr(0, name);
    HANDLE process = logHandle ? startWithLog(file, line, folder) : nullptr;
    if (!process && !startThroughShell(file, line, folder, process))
        return nullptr;
    return std::make_shared<Process>(process);
}

std::optional<int> exitCode(Process &process, int milliseconds)
{
    DWORD code = 0;
    if (!process.handle || WaitForSingleObject(process.handle, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0
        || !GetExitCodeProcess(process.handle, &code))
        return std::nullopt;
    return static_cast<int>(code);
}

std::optional<std::int64_t> processId(const Process &process)
{
    const DWORD id = process.handle ? GetProcessId(process.handle) : 0;
    return id ? std::optional<std::int64_t>(id) : std::nullopt;
}

void end(Process &process)
{
    if (process.handle && TerminateProcess(process.handle, 1))
        WaitForSingleObject(process.handle, 5000);
}

bool startDetached(const std::string &program, const std::vector<std::string> &arguments)
{
    return startWatched(program, arguments) != nullptr;
}

namespace {

// A drive of this machine, which no other machine reaches but through a share of this one. A drive letter or a
// folder of a network share, and a drive whose kind the system does not tell, are none.
bool onDriveOfThisMachine(std::wstring path)
{
    if (path.rfind(L"\\\\?\\", 0) == 0)
        path.erase(0, 4);
    if (path.rfind(L"\\\\", 0) == 0 || path.rfind(L"UNC\\", 0) == 0)
        return false;
    std::wstring volume(path.size() + MAX_PATH, L'\0');
    if (!GetVolumePathNameW(path.c_str(), volume.data(), static_cast<DWORD>(volume.size())))
        return false;
    switch (GetDriveTypeW(volume.c_str())) {
    case DRIVE_FIXED:
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
    case DRIVE_RAMDISK:
        return true;
    default:
        return false;
    }
}

// A text of the system's that `call` writes into a buffer of the size that it is given, telling the size that it
// needs when that is too small.
template <typename Call>
std::wstring systemText(Call call)
{
    std::wstring text(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = call(text.data(), static_cast<DWORD>(text.size()))) >= text.size())
        text.resize(length);
    text.resize(length);
    return text;
}

// By the name that leads to the file and by the one that it really has, past links and mount points.
bool onDriveOfThisMachine(HANDLE file, const std::wstring &path)
{
    const std::wstring full =
        systemText([&](wchar_t *buffer, DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
    const std::wstring real =
        systemText([&](wchar_t *buffer, DWORD size) { return GetFinalPathNameByHandleW(file, buffer, size, 0); });
    return !full.empty() && !real.empty() && onDriveOfThisMachine(full) && onDriveOfThisMachine(real);
}

// The mutex of a file, which every process of this machine may take, whatever its user and however elevated: one
// made with the default rights of an elevated program would be shut to the same user's other programs.
HANDLE openLockOf(const BY_HANDLE_FILE_INFORMATION &identity)
{
    const std::wstring name = L"Global\\Tarvex-" + std::to_wstring(identity.dwVolumeSerialNumber) + L"-"
                              + std::to_wstring(identity.nFileIndexHigh) + L"-"
                              + std::to_wstring(identity.nFileIndexLow);
    constexpr DWORD rights = SYNCHRONIZE | MUTEX_MODIFY_STATE;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;0x00100001;;;AU)(A;;0x00100001;;;SY)",
                                                              SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    const HANDLE mutex = CreateMutexExW(&attributes, name.c_str(), 0, rights);
    LocalFree(descriptor);
    return mutex;
}

} // namespace

std::optional<std::int64_t> peerProcessId(std::intptr_t connection)
{
    ULONG process = 0;
    if (!GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(connection), &process) || process == 0)
        return std::nullopt;
    return process;
}

bool hasLoadedPrintSupport()
{
    return GetModuleHandleW(L"windowsprintersupport.dll") != nullptr;
}

// Let go by the thread that took it.
struct Lock
{
    Lock(HANDLE mutex, const BY_HANDLE_FILE_INFORMATION &file) : mutex(mutex), file(file) {}
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    ~Lock()
    {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }

    HANDLE mutex;
    BY_HANDLE_FILE_INFORMATION file;
};

// A mutex named after what the file is, its volume and its number there, which every name of it opens: a hard or
// symbolic link, any letter case, the short name, a trailing dot. It is let go when its process ends; one abandoned so
// is taken as one let go. No program started inherits it. Held by the thread that took it, which is the main thread;
// the handle stays open while it waits, so that it sees the mutex abandoned rather than gone. A mutex is this
// machine's alone: a file that other machines may reach has a lock that cannot be known, and so has one whose mutex
// cannot be opened, as one made by somebody else with other rights.
LockResult lockFile(const std::string &file, int milliseconds, std::shared_ptr<Lock> &lock)
{
    std::wstring path = wide(file);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    const HANDLE opened = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return LockResult::CannotOpen;
    BY_HANDLE_FILE_INFORMATION identity = {};
    const bool known = GetFileInformationByHandle(opened, &identity);
    const bool local = known && onDriveOfThisMachine(opened, path);
    CloseHandle(opened);
    if (known && identity.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return LockResult::CannotOpen;
    const HANDLE mutex = local ? openLockOf(identity) : nullptr;
    if (!mutex)
        return LockResult::Unknown;
    const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(std::max(milliseconds, 0)));
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        lock = std::make_shared<Lock>(mutex, identity);
        return LockResult::Taken;
    }
    CloseHandle(mutex);
    return waited == WAIT_TIMEOUT ? LockResult::HeldElsewhere : LockResult::Unknown;
}

std::optional<std::string> seal(const std::string &secret)
{
    return throughDpapi(CryptProtectData, secret);
}

std::optional<std::string> unseal(const std::string &sealed)
{
    return throughDpapi(CryptUnprotectData, sealed);
}

std::optional<std::string> tempFolder()
{
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH)
        return std::nullopt;
    std::replace(path, path + length, L'\\', L'/');
    return narrow(path, static_cast<int>(length));
}

// The user who runs this program owns the file and is its only entry, with nothing inherited from the folder.
bool restrictToOwner(const std::string &path, std::string &reason)
{
    const auto failed = [&reason](DWORD code) {
        reason = systemMessage(code);
        return false;
    };
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return failed(GetLastError());
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool known = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    const DWORD unknown = GetLastError();
    CloseHandle(token);
    if (!known)
        return failed(unknown);
    wchar_t *sid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid, &sid))
        return failed(GetLastError());
    const std::wstring rules = L"O:" + std::wstring(sid) + L"D:P(A;;FA;;;" + sid + L")";
    LocalFree(sid);

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return failed(GetLastError());
    std::wstring file = wide(path);
    std::replace(file.begin(), file.end(), L'/', L'\\');
    const bool done =
        SetFileSecurityW(file.c_str(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor);
    const DWORD refused = GetLastError();
    LocalFree(descriptor);
    return done || failed(refused);
}

bool inputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void setInputEcho(bool on)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode))
        SetConsoleMode(input, on ? mode | ENABLE_ECHO_INPUT : mode & ~ENABLE_ECHO_INPUT);
}

// A console hands over its own code page, not UTF-8, unless it is read in wide characters; a pipe gives its bytes.
std::optional<std::string> readInputLine()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        std::string line;
        if (!std::getline(std::cin, line))
            return std::nullopt;
        return line;
    }

    std::wstring line;
    for (;;) {
        wchar_t c = 0;
        DWORD read = 0;
        if (!ReadConsoleW(input, &c, 1, &read, nullptr) || read == 0 || (c == 26 && line.empty()))
            return line.empty() ? std::nullopt : std::optional(narrow(line.data(), static_cast<int>(line.size())));
        if (c == L'\n')
            return narrow(line.data(), static_cast<int>(line.size()));
        line += c;
    }
}

// A program with a window writes into the handle itself: the C library's stderr knows nothing of a handle set later.
void writeError(const std::string &text)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    if (!GetConsoleMode(error, &mode)) {
        WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const std::wstring shown = wide(text);
    WriteConsoleW(error, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
}

bool attachStartingTerminal()
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE || GetFileType(error) == FILE_TYPE_UNKNOWN) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return false;
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        error = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                            OPEN_EXISTING, 0, nullptr);
        if (error == INVALID_HANDLE_VALUE || !SetStdHandle(STD_ERROR_HANDLE, error))
            return false;
    }
    if (!SetHandleInformation(error, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
        return false;
    logHandle = error;
    return true;
}

// What a program loads by name while it runs: Windows would look in the working folder and on PATH too, which any
// process of the user may fill, and directories added to the search are left out as well.
void restrictLibrarySearch()
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

namespace {

std::wstring nativePath(const std::string &path)
{
    std::wstring result = wide(path);
    std::replace(result.begin(), result.end(), L'/', L'\\');
    return result;
}

std::wstring finalPath(HANDLE handle)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()), FILE_NAME_NORMALIZED);
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

bool sameName(const std::wstring &one, const std::wstring &other)
{
    return !one.empty()
           && CompareStringOrdinal(one.data(), int(one.size()), other.data(), int(other.size()), TRUE) == CSTR_EQUAL;
}

// The path by which the system knows the folder that `path` lies in, and its name there.
std::wstring placeOf(const std::wstring &path)
{
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr));
    const size_t name = full.find_last_of(L'\\');
    if (full.empty() || name == std::wstring::npos || name + 1 == full.size())
        return {};
    const HANDLE folder = CreateFileW(full.substr(0, name + 1).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return {};
    const std::wstring place = finalPath(folder);
    CloseHandle(folder);
    return place.empty() ? place : place + L'\\' + full.substr(name + 1);
}

struct Descriptor
{
    std::vector<unsigned char> owner;
    std::vector<unsigned char> access;

    bool operator==(const Descriptor &other) const { return owner == other.owner && access == other.access; }
};

std::optional<Descriptor> descriptorOf(HANDLE handle)
{
    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &access, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<Descriptor> result;
    // No access list at all lets everybody in.
    if (owner && access) {
        const auto *ownerBytes = static_cast<const unsigned char *>(owner);
        const auto *accessBytes = reinterpret_cast<const unsigned char *>(access);
        result =
            Descriptor{{ownerBytes, ownerBytes + GetLengthSid(owner)}, {accessBytes, accessBytes + access->AclSize}};
    }
    LocalFree(descriptor);
    return result;
}

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type)
{
    return IsWellKnownSid(sid, type) != FALSE;
}

// Whether nobody but the system, administrators and the owner may change the folder or what is in it.
bool onlyAdministratorsChange(Descriptor &descriptor)
{
    constexpr ACCESS_MASK changes = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES
                                    | FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL
                                    | MAXIMUM_ALLOWED;
    const PSID owner = descriptor.owner.data();
    const auto access = reinterpret_cast<PACL>(descriptor.access.data());
    for (DWORD index = 0; index < access->AceCount; ++index) {
        void *entry = nullptr;
        if (!GetAce(access, index, &entry))
            return false;
        const auto *header = static_cast<const ACE_HEADER *>(entry);
        if (header->AceType == ACCESS_DENIED_ACE_TYPE)
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            return false;
        const auto *allowed = static_cast<ACCESS_ALLOWED_ACE *>(entry);
        const PSID trustee = const_cast<DWORD *>(&allowed->SidStart);
        if ((allowed->Mask & changes) && !isWellKnown(trustee, WinLocalSystemSid)
            && !isWellKnown(trustee, WinBuiltinAdministratorsSid) && !EqualSid(trustee, owner))
            return false;
    }
    return true;
}

std::optional<BY_HANDLE_FILE_INFORMATION> identityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION identity = {};
    if (!GetFileInformationByHandle(handle, &identity))
        return std::nullopt;
    return identity;
}

bool isSameEntry(const BY_HANDLE_FILE_INFORMATION &one, const BY_HANDLE_FILE_INFORMATION &other)
{
    return one.dwVolumeSerialNumber == other.dwVolumeSerialNumber && one.nFileIndexHigh == other.nFileIndexHigh
           && one.nFileIndexLow == other.nFileIndexLow;
}

} // namespace

bool isLockedFile(const Lock &lock, const std::string &path)
{
    const HANDLE opened =
        CreateFileW(nativePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    const auto there = identityOf(opened);
    CloseHandle(opened);
    return there && isSameEntry(*there, lock.file);
}

struct Folder
{
    explicit Folder(HANDLE handle) : handle(handle) {}
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    ~Folder() { CloseHandle(handle); }

    HANDLE handle;
    Descriptor made;
};

// Made in one step with its handle and its access list, so that nobody may have changed it in between; the handle
// shares no right to delete, so that nobody can move, replace or remove the folder while it is held. What counts is
// the owner and access list that the system gave it, which are those asked for; a system that keeps no more of an
// access list than a Unix mode gives the folder the user who runs this program, and a list from that mode.
std::shared_ptr<Folder> makeProgramFolder(const std::string &path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
                                                              SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    UNICODE_STRING name = {};
    if (!RtlDosPathNameToNtPathName_U(nativePath(path).c_str(), &name, nullptr, nullptr)) {
        LocalFree(descriptor);
        return nullptr;
    }
    OBJECT_ATTRIBUTES attributes = {};
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, descriptor);
    IO_STATUS_BLOCK status = {};
    HANDLE handle = nullptr;
    const NTSTATUS made = NtCreateFile(&handle, READ_CONTROL | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &status,
                                       nullptr, FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_CREATE,
                                       FILE_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    RtlFreeUnicodeString(&name);
    LocalFree(descriptor);
    if (!NT_SUCCESS(made))
        return nullptr;
    auto folder = std::make_shared<Folder>(handle);
    auto given = descriptorOf(handle);
    if (!given || !onlyAdministratorsChange(*given))
        return nullptr;
    folder->made = std::move(*given);
    return folder;
}

bool isIntact(const Folder &folder, const std::string &path)
{
    const HANDLE opened = CreateFileW(nativePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    const auto there = identityOf(opened);
    CloseHandle(opened);
    const auto held = identityOf(folder.handle);
    return there && held && isSameEntry(*there, *held) && descriptorOf(folder.handle) == folder.made;
}

namespace {

enum class Opened { Missing, Itself, Elsewhere };

// Opens the entry at `path` itself, to remove it: a link or a junction as the link, never what it leads to. A system
// that opens what a link leads to all the same (Wine does with a Unix link, and tells nothing of a link to a file)
// gives a handle to something that is not at `expected`, which is left alone. Nobody may move the entry while the
// handle is held.
Opened openItself(const std::wstring &path, const std::wstring &expected, HANDLE &handle, DWORD &attributes)
{
    handle = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Opened::Missing : Opened::Elsewhere;
    }
    FILE_ATTRIBUTE_TAG_INFO tag = {};
    if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
        attributes = tag.FileAttributes;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || sameName(finalPath(handle), expected))
            return Opened::Itself;
    }
    CloseHandle(handle);
    return Opened::Elsewhere;
}

bool removeOpened(HANDLE handle, DWORD attributes)
{
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition))
        return true;
    // A read-only file goes only once it may be written to.
    if (!(attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    FILE_BASIC_INFO basic = {};
    const DWORD writable = attributes & ~DWORD(FILE_ATTRIBUTE_READONLY);
    basic.FileAttributes = writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic)
           && SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

// The names in the folder that `held` holds, read through a handle of the same folder that lets it be removed.
std::optional<std::vector<std::wstring>> namesIn(const std::wstring &path, HANDLE held)
{
    const HANDLE listing = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (listing == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto one = identityOf(listing);
    const auto other = identityOf(held);
    std::optional<std::vector<std::wstring>> names;
    if (one && other && isSameEntry(*one, *other))
        names.emplace();
    std::vector<LONGLONG> buffer(8192);
    for (auto kind = FileIdBothDirectoryRestartInfo;
         names && GetFileInformationByHandleEx(listing, kind, buffer.data(), DWORD(buffer.size() * sizeof(LONGLONG)));
         kind = FileIdBothDirectoryInfo) {
        for (auto *entry = reinterpret_cast<const unsigned char *>(buffer.data());;) {
            const auto *found = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO *>(entry);
            const std::wstring name(found->FileName, found->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                names->push_back(name);
            if (found->NextEntryOffset == 0)
                break;
            entry += found->NextEntryOffset;
        }
    }
    if (GetLastError() != ERROR_NO_MORE_FILES)
        names.reset();
    CloseHandle(listing);
    return names;
}

// Goes on past an entry that stays, as far as it can.
bool removeAt(const std::wstring &path, const std::wstring &expected)
{
    HANDLE handle = nullptr;
    DWORD attributes = 0;
    switch (openItself(path, expected, handle, attributes)) {
    case Opened::Missing:
        return true;
    case Opened::Elsewhere:
        return false;
    case Opened::Itself:
        break;
    }
    bool emptied = true;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        const auto names = namesIn(path, handle);
        emptied = names.has_value();
        for (const std::wstring &name : names.value_or(std::vector<std::wstring>()))
            emptied = removeAt(path + L'\\' + name, expected + L'\\' + name) && emptied;
    }
    const bool removed = emptied && removeOpened(handle, attributes);
    CloseHandle(handle);
    return removed;
}

} // namespace

bool removeEntirely(const std::string &path)
{
    const std::wstring file = nativePath(path);
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return true;
    }
    const std::wstring place = placeOf(file);
    return !place.empty() && removeAt(file, place);
}

} // namespace platform::native

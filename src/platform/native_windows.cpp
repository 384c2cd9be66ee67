#include "platform/native.h"

#include <windows.h>

#include <sddl.h>
#include <shellapi.h>
#include <wincrypt.h>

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

// A mutex named after what the file is, its volume and its number there, which every name of it opens: a hard or
// symbolic link, any letter case, the short name, a trailing dot. It is let go when its process ends; one abandoned so
// is taken as one let go. No program started inherits it. Held by the thread that took it, which is the main thread;
// the handle stays open while it waits, so that it sees the mutex abandoned rather than gone.
LockResult lockFile(const std::string &file, int milliseconds, std::intptr_t &handle)
{
    std::wstring path = wide(file);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    const HANDLE opened = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return LockResult::CannotOpen;
    BY_HANDLE_FILE_INFORMATION identity = {};
    const bool known = GetFileInformationByHandle(opened, &identity);
    CloseHandle(opened);
    if (!known)
        return LockResult::Unknown;
    if (identity.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return LockResult::CannotOpen;

    const std::wstring name = L"Tarvex-" + std::to_wstring(identity.dwVolumeSerialNumber) + L"-"
                              + std::to_wstring(identity.nFileIndexHigh) + L"-"
                              + std::to_wstring(identity.nFileIndexLow);
    // Seen by every user logged in, when this program may make such a name, as an administrator may.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Global\\" + name).c_str());
    if (!mutex)
        mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    if (!mutex)
        return LockResult::Unknown;
    const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(std::max(milliseconds, 0)));
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        handle = reinterpret_cast<std::intptr_t>(mutex);
        return LockResult::Taken;
    }
    CloseHandle(mutex);
    return waited == WAIT_TIMEOUT ? LockResult::HeldElsewhere : LockResult::Unknown;
}

void unlockFile(std::intptr_t handle)
{
    const HANDLE mutex = reinterpret_cast<HANDLE>(handle);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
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
bool restrictToOwner(const std::string &path)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    const bool known = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    wchar_t *sid = nullptr;
    if (!known || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid, &sid))
        return false;
    const std::wstring rules = L"O:" + std::wstring(sid) + L"D:P(A;;FA;;;" + sid + L")";
    LocalFree(sid);

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(rules.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    std::wstring file = wide(path);
    std::replace(file.begin(), file.end(), L'/', L'\\');
    const bool done =
        SetFileSecurityW(file.c_str(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    return done;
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

} // namespace platform::native

// A stand-in for a program that a test lets be started: it writes its arguments, each in brackets, into NAME.started
// beside itself, NAME being its file name without ".exe", and its working folder into the file that the environment's
// STAND_IN_FOLDER names, if any; then it ends once there is no NAME.held beside it. Asked with "--probe CHANNEL"
// whether it runs, it records nothing, and says so as the programs do once there is no NAME.held, as a program of the
// version in NAME.version beside it, or else of the release that the tests make, and ends once there is no
// NAME.lingers. Started while there is a NAME.held or a NAME.lingers, it first writes its process number into
// NAME.pid, and the channel that it is probed on into NAME.probed. A program of its own, without Qt, so that a copy
// runs wherever it is put.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

namespace {

std::string narrow(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring wide(const std::string &text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), size);
    return result;
}

// The arguments as given, which the narrow ones of main are not.
std::vector<std::string> arguments(int, char *[])
{
    int count = 0;
    wchar_t **list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i)
        result.push_back(narrow(list[i]));
    LocalFree(list);
    return result;
}

std::string ownName()
{
    wchar_t path[32768];
    GetModuleFileNameW(nullptr, path, 32768);
    std::string name = narrow(path);
    if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

std::optional<std::string> folderFile()
{
    const wchar_t *name = _wgetenv(L"STAND_IN_FOLDER");
    return name ? std::optional(narrow(name)) : std::nullopt;
}

std::string workingFolder()
{
    wchar_t path[32768];
    GetCurrentDirectoryW(32768, path);
    return narrow(path);
}

bool say(const std::string &channel, const std::string &word)
{
    const std::wstring pipe = wide(channel);
    WaitNamedPipeW(pipe.c_str(), 5000);
    const HANDLE file = CreateFileW(pipe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool said = WriteFile(file, word.data(), DWORD(word.size()), &written, nullptr) && written == word.size();
    FlushFileBuffers(file);
    CloseHandle(file);
    return said;
}

long processId()
{
    return long(GetCurrentProcessId());
}

bool writeWhole(const std::string &path, const std::string &content)
{
    const std::string draft = path + ".starting";
    FILE *file = _wfopen(wide(draft).c_str(), L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written
           && MoveFileExW(wide(draft).c_str(), wide(path).c_str(), MOVEFILE_REPLACE_EXISTING);
}

FILE *openForReading(const std::string &path)
{
    return _wfopen(wide(path).c_str(), L"rb");
}

bool exists(const std::string &path)
{
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void waitAWhile()
{
    Sleep(10);
}

} // namespace
#else
#include <climits>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::vector<std::string> arguments(int argc, char *argv[])
{
    return {argv + 1, argv + argc};
}

std::string ownName()
{
    std::vector<char> path(PATH_MAX);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    return std::string(path.data(), length > 0 ? size_t(length) : 0);
}

std::optional<std::string> folderFile()
{
    const char *name = std::getenv("STAND_IN_FOLDER");
    return name ? std::optional<std::string>(name) : std::nullopt;
}

std::string workingFolder()
{
    std::vector<char> path(PATH_MAX);
    return getcwd(path.data(), path.size()) ? std::string(path.data()) : std::string();
}

bool say(const std::string &channel, const std::string &word)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (channel.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, channel.c_str(), channel.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool said = socket >= 0 && connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                      && write(socket, word.data(), word.size()) == ssize_t(word.size());
    if (socket >= 0)
        close(socket);
    return said;
}

long processId()
{
    return long(getpid());
}

bool writeWhole(const std::string &path, const std::string &content)
{
    const std::string draft = path + ".starting";
    FILE *file = std::fopen(draft.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written && std::rename(draft.c_str(), path.c_str()) == 0;
}

FILE *openForReading(const std::string &path)
{
    return std::fopen(path.c_str(), "rb");
}

bool exists(const std::string &path)
{
    return access(path.c_str(), F_OK) == 0;
}

void waitAWhile()
{
    usleep(10000);
}

} // namespace
#endif

namespace {

std::optional<std::string> contentOf(const std::string &path)
{
    FILE *file = openForReading(path);
    if (!file)
        return std::nullopt;
    std::string content;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        content += char(c);
    std::fclose(file);
    return content;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> given = arguments(argc, argv);
    const bool probed = given.size() == 2 && given[0] == "--probe";
    // While it waits, a test may look for the process, and for the channel that it was asked on.
    const bool held = exists(ownName() + ".held") || exists(ownName() + ".lingers");
    if (held
        && (!writeWhole(ownName() + ".pid", std::to_string(processId()))
            || (probed && !writeWhole(ownName() + ".probed", given[1]))))
        return 1;
    if (probed) {
        while (exists(ownName() + ".held"))
            waitAWhile();
        const bool said = say(given[1], "runs " + contentOf(ownName() + ".version").value_or(STAND_IN_VERSION) + '\n');
        while (exists(ownName() + ".lingers"))
            waitAWhile();
        return said ? 0 : 1;
    }
    std::string record;
    for (const std::string &argument : given)
        record += '[' + argument + ']';
    // The folder first: a test that sees the arguments may look for it at once.
    if (const auto file = folderFile(); file && !writeWhole(*file, workingFolder()))
        return 1;
    if (!writeWhole(ownName() + ".started", record))
        return 1;
    while (exists(ownName() + ".held"))
        waitAWhile();
    return 0;
}

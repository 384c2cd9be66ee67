// A stand-in for a program that a test lets be started: it writes its arguments, each in brackets, into NAME.started
// beside itself, NAME being its file name without ".exe", and its working folder into the file that the environment's
// STAND_IN_FOLDER names, if any; then it ends once there is no NAME.held beside it. A program of its own, without Qt,
// so that a copy runs wherever it is put.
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

bool writeWhole(const std::string &path, const std::string &content)
{
    const std::string draft = path + ".starting";
    FILE *file = std::fopen(draft.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return std::fclose(file) == 0 && written && std::rename(draft.c_str(), path.c_str()) == 0;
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

int main(int argc, char *argv[])
{
    std::string record;
    for (const std::string &argument : arguments(argc, argv))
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

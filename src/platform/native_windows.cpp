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

} // namespace

std::string programSuffix()
{
    return ".exe";
}

// The shell, unlike CreateProcess, can start a program whose manifest asks for administrator rights.
bool startDetached(const std::string &program, const std::vector<std::string> &arguments)
{
    std::wstring file = wide(program);
    std::replace(file.begin(), file.end(), L'/', L'\\');
    std::wstring line;
    for (const std::string &argument : arguments)
        line += (line.empty() ? L"" : L" ") + wide(quoted(argument));

    const HINSTANCE result =
        ShellExecuteW(nullptr, nullptr, file.c_str(), line.empty() ? nullptr : line.c_str(), nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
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

void writeError(const std::string &text)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(error, &mode)) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
        return;
    }
    const std::wstring shown = wide(text);
    DWORD written = 0;
    WriteConsoleW(error, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
}

} // namespace platform::native

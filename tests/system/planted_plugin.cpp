// A plug-in that somebody planted where Qt might look for one, outside an installation, or with PLANTED_LIBRARY a
// library of the name that a program might load. It serves nothing: loading it adds a line "PROGRAM loaded PLUG-IN"
// to a file beside it, named as it is with ".loaded" added.

#include <QObject>

#include <algorithm>
#include <filesystem>
#include <fstream>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
std::string narrow(const std::wstring &text)
{
    std::string result(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr), 0);
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), int(result.size()), nullptr, nullptr);
    return result;
}

std::wstring fileOf(HMODULE module)
{
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), DWORD(path.size())));
    return path;
}
#endif

struct Mark
{
    Mark()
    {
#ifdef Q_OS_WIN
        HMODULE self = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(this), &self);
        const std::wstring plugin = fileOf(self);
        std::ofstream(std::filesystem::path(plugin + L".loaded"), std::ios::app | std::ios::binary)
            << narrow(fileOf(nullptr)) << " loaded " << narrow(plugin) << '\n';
#else
        Dl_info self = {};
        dladdr(this, &self);
        std::string program(4096, '\0');
        program.resize(size_t(std::max<ssize_t>(0, readlink("/proc/self/exe", program.data(), program.size()))));
        std::ofstream(std::string(self.dli_fname) + ".loaded", std::ios::app)
            << program << " loaded " << self.dli_fname << '\n';
#endif
    }
} mark;

} // namespace

#ifndef PLANTED_LIBRARY
class PlantedPlugin : public QObject
{
    Q_OBJECT
#ifdef PLANTED_SQL_DRIVER
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QSqlDriverFactoryInterface" FILE "planted_sql_driver.json")
#else
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "planted_platform.json")
#endif
};

#include "planted_plugin.moc"
#endif

// Starts as the programs of an installation start, and tells where it would take code from:  code_loader [LIBRARY]
// A line for each folder that Qt takes plug-ins from, then one for each variable of Qt's that it still has and hands
// on to what it starts, and on Windows whether the library LIBRARY, asked for by its name alone, was found.
#include "platform/platform.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char *argv[])
{
    platform::loadCodeFromInstallation();
    const QCoreApplication application(argc, argv);
    QStringList lines;
    for (const QString &folder : QCoreApplication::libraryPaths())
        lines << "plug-ins from " + folder;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        if (name.startsWith("QT_"))
            lines << name + '=' + environment.value(name);
    }
#ifdef Q_OS_WIN
    const QString library = QCoreApplication::arguments().value(1);
    if (!library.isEmpty() && LoadLibraryW(reinterpret_cast<const wchar_t *>(library.utf16())))
        lines << "loaded " + library;
#endif
    std::fputs(qPrintable(lines.join('\n') + '\n'), stdout);
    return 0;
}

#include "support/test_main.h"

#include "res/looks.h"

#include <QApplication>
#include <QTemporaryDir>

int runInTestApplication(int argc, char *argv[], const std::function<int()> &work)
{
    const QTemporaryDir home;
    for (const char *name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
        qputenv(name, QFile::encodeName(home.path()));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qunsetenv(name);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    const QApplication application(argc, argv);
    QApplication::setApplicationVersion(TARVEX_VERSION);
    QApplication::setQuitOnLastWindowClosed(false);
    applyLooks();
    return work();
}

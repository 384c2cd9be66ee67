#include "support/test_main.h"

#include "res/looks.h"

#include <QApplication>
#include <QTemporaryDir>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

int runInTestApplication(int argc, char *argv[], const std::function<int()> &work)
{
    const QTemporaryDir home;
    for (const char *name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
        qputenv(name, QFile::encodeName(home.path()));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qunsetenv(name);
    qputenv("LC_ALL", "C.UTF-8"); // file names with Georgian letters
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // For the programs that a test starts; this one has read its options already.
    qputenv("LSAN_OPTIONS", "suppressions='" SUPPORT_FOLDER "/leaks.supp':print_suppressions=0");

    const QApplication application(argc, argv);
#ifdef __SANITIZE_ADDRESS__
    // Qt's offscreen platform never frees its screen.
    __lsan_ignore_object(QApplication::primaryScreen());
#endif
    QApplication::setApplicationVersion(TARVEX_VERSION);
    QApplication::setQuitOnLastWindowClosed(false);
    applyLooks();
    return work();
}

#include "support/test_main.h"

#include "res/looks.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <QFontDatabase>
#include <QSettings>

#include <windows.h>
#endif

#include <memory>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// An Xvfb that picks a free display itself and says which one on its standard output. Ends with the test.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        m_server.setProgram("Xvfb");
        m_server.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-nolisten",
                               "unix-abstract", "-noreset"});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start();
        const QDeadlineTimer deadline(10000);
        while (m_server.state() != QProcess::NotRunning && !m_server.canReadLine() && !deadline.hasExpired())
            m_server.waitForReadyRead(int(deadline.remainingTime()));
        bool isNumber = false;
        const int number = m_server.readLine().trimmed().toInt(&isNumber);
        if (!isNumber)
            qFatal("Xvfb did not start; scripts/install-deps test installs it");
        m_name = ':' + QByteArray::number(number);
    }

    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    QByteArray name() const { return m_name; }

private:
    QProcess m_server;
    QByteArray m_name;
};

#ifdef Q_OS_WIN
// Qt's offscreen platform on Windows reads the fonts of a single folder, and none of the system's list of installed
// fonts. The folder is the system's own; the fonts installed elsewhere are added from that list, as the Windows
// platform would show them.
QString systemFontFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    return QDir::fromNativeSeparators(QString::fromWCharArray(folder, int(length))) + "/Fonts";
}

void addFontsInstalledElsewhere()
{
    const QDir folder(systemFontFolder());
    for (const char *root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"}) {
        QSettings list(QString(root) + R"(\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts)",
                       QSettings::NativeFormat);
        for (const QString &name : list.childKeys()) {
            const QFileInfo file(folder.absoluteFilePath(QDir::fromNativeSeparators(list.value(name).toString())));
            const bool outlines = QStringList({"ttf", "ttc", "otf"}).contains(file.suffix(), Qt::CaseInsensitive);
            if (outlines && file.absolutePath() != folder.absolutePath())
                QFontDatabase::addApplicationFont(file.absoluteFilePath());
        }
    }
}
#endif

} // namespace

int runInTestApplication(int argc, char *argv[], Platform platform, const std::function<int()> &work)
{
    const QTemporaryDir home;
    for (const char *name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
        qputenv(name, QFile::encodeName(home.path()));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qunsetenv(name);
    qputenv("LC_ALL", "C.UTF-8"); // file names with Georgian letters
    // For the programs that a test starts; this one has read its options already.
    qputenv("LSAN_OPTIONS", "suppressions='" SUPPORT_FOLDER "/leaks.supp':print_suppressions=0");

    std::unique_ptr<VirtualDisplay> virtualX;
#ifdef Q_OS_WIN
    // Wine draws the system's own windows on the display that it was started on, which the test's runner provides.
    qputenv("QT_QPA_PLATFORM", platform == Platform::VirtualX ? "windows" : "offscreen");
    if (platform == Platform::Offscreen)
        qputenv("QT_QPA_FONTDIR", QFile::encodeName(systemFontFolder()));
#else
    if (platform == Platform::VirtualX) {
        virtualX = std::make_unique<VirtualDisplay>();
        qputenv("DISPLAY", virtualX->name());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_XCB_GL_INTEGRATION", "none"); // the widgets need no OpenGL, whose drivers leave blocks behind
        qunsetenv("XAUTHORITY");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif

    const QApplication application(argc, argv);
#ifdef Q_OS_WIN
    if (platform == Platform::Offscreen)
        addFontsInstalledElsewhere();
#endif
#ifdef __SANITIZE_ADDRESS__
    // Qt's offscreen platform never frees its screen.
    __lsan_ignore_object(QApplication::primaryScreen());
#endif
    QApplication::setApplicationVersion(TARVEX_VERSION);
    QApplication::setQuitOnLastWindowClosed(false);
    applyLooks();
    return work();
}

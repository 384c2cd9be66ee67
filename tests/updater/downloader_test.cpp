#include "support/files.h"
#include "support/http_server.h"
#include "support/test_main.h"
#include "updater/downloader.h"

#include <QNetworkReply>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <tuple>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

namespace {

/// The folder of the device that every write fills up: Wine gives this machine's own folders on Z:.
#ifdef Q_OS_WIN
constexpr char deviceFolder[] = "Z:/dev";
#else
constexpr char deviceFolder[] = "/dev";
#endif

/// A started download that notes its signals, progress aside.
class Download : public SimpleDownloader
{
public:
    Download(const HttpServer &server, const QString &path, const QString &folder)
        : SimpleDownloader(QUrl("http://" + server.host() + path), folder)
    {
        connect(this, &Download::fileOpeningError, [this] { heard << "unopened"; });
        connect(this, &Download::fileDownloadStarted, [this] { heard << "started"; });
        connect(this, &Download::fileDownloadError, [this](const QString &message) {
            heard << "error";
            error = message;
        });
        connect(this, &Download::fileDownloadFinished, [this] { heard << "finished"; });
        connect(this, &Download::fileDownloadCancelled, [this] { heard << "cancelled"; });
        beginDownload();
    }

    QStringList heard;
    QString error;
};

} // namespace

class DownloaderTest : public QObject
{
    Q_OBJECT

private slots:
    void theFileGetsTheDecodedNameAndReplacesAnOlderOne()
    {
        const QTemporaryDir folder;
        HttpServer server;
        server.serve("/a/new%20file.zip", "short");
        server.serve("/b/next.zip", "next");
        writeFile(folder.filePath("new file.zip"), "longer than the new one");
        Download download(server, "/a/new%20file.zip", folder.path());
        QTRY_COMPARE(download.heard, QStringList({"started", "finished"}));
        QCOMPARE(readFile(folder.filePath("new file.zip")), "short");

        // Once ended, the same object downloads again.
        download.setDownloadURLSlot("http://" + server.host() + "/b/next.zip");
        download.beginDownload();
        QTRY_COMPARE(download.heard, QStringList({"started", "finished", "started", "finished"}));
        QCOMPARE(readFile(folder.filePath("next.zip")), "next");
        QCOMPARE(readFile(folder.filePath("new file.zip")), "short");
    }

    void failuresAreSignalled()
    {
        const QTemporaryDir parent;
        const QString folder = parent.filePath("in");
        QVERIFY(QDir().mkdir(folder));
        HttpServer server;
        for (const char *path : {"/full", "/..%2Fout", "/..%5Cout", "/"})
            server.serve(path, "content");

        const std::tuple<QString, QString, QString> cases[] = {
            {"/missing", folder, "started error finished"},
            {"/full", deviceFolder, "started error finished"},
            {"/..%2Fout", folder, "error finished"},
            {"/..%5Cout", folder, "error finished"},
            {"/", folder, "unopened"},
        };
        for (const auto &[path, into, heard] : cases) {
            const Download download(server, path, into);
            QTRY_COMPARE(download.heard.join(' '), heard);
        }
        QCOMPARE(server.requests, QStringList({"/missing", "/full"}));
        QCOMPARE(namesIn(parent.path()), QStringList("in"));
    }

#ifndef Q_OS_WIN
    // A limit on the size of files fills the disk as a full one does: one short write, then a failing one.
    // Windows has no limit of its own that a user may set: there the full device above stands for the disk.
    void aDiskThatFillsUpIsNamedAsTheReason()
    {
        const QTemporaryDir folder;
        HttpServer server;
        server.serve("/big", QByteArray(300000, 'x'));
        rlimit unlimited{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        rlimit limited = unlimited;
        limited.rlim_cur = 100001;
        const auto signalled = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const auto restore = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &unlimited);
            std::signal(SIGXFSZ, signalled);
        });

        const Download download(server, "/big", folder.path());
        QTRY_COMPARE(download.heard, QStringList({"started", "error", "finished"}));
        QCOMPARE(download.error, folder.filePath("big") + ": " + std::strerror(EFBIG));
    }
#endif

    void cancellingEndsARunningDownloadOnce()
    {
        const QTemporaryDir folder;
        HttpServer server;
        server.handle("/slow", [](QTcpSocket &socket) { socket.write("HTTP/1.1 200 OK\r\n\r\nbegun"); });
        Download download(server, "/slow", folder.path());
        QTRY_COMPARE(readFile(folder.filePath("slow")), "begun");
        download.cancelDownload();
        download.cancelDownload();
        QCOMPARE(download.heard, QStringList({"started", "error", "finished", "cancelled"}));
    }

    // As when the window gives up on every download once one of them has failed.
    void cancellingAFailedDownloadThatHasNotEndedYetEndsItOnce()
    {
        const QTemporaryDir folder;
        HttpServer server;
        static QStringList warnings;
        const auto before = qInstallMessageHandler([](QtMsgType type, auto &, const QString &line) {
            if (type != QtDebugMsg)
                warnings << line;
        });
        const auto restore = qScopeGuard([&] { qInstallMessageHandler(before); });

        Download download(server, "/missing", folder.path());
        auto *reply = download.findChild<QNetworkReply *>();
        QVERIFY(reply);
        connect(reply, &QNetworkReply::errorOccurred, &download, &Download::cancelDownload);
        QTRY_COMPARE(download.heard, QStringList({"started", "error", "finished", "cancelled"}));
        QVERIFY2(download.error.contains("Not Found"), qPrintable(download.error));
        QTest::qWait(100);
        QCOMPARE(download.heard.size(), 4);
        QCOMPARE(warnings, QStringList());
    }
};

TARVEX_TEST_MAIN(DownloaderTest)
#include "downloader_test.moc"

#include "support/files.h"
#include "support/http_server.h"
#include "support/test_main.h"
#include "updater/downloader.h"

#include <QNetworkReply>
#include <QPointer>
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
    Download(const HttpServer &server, const QString &path, const QString &folder, const DownloadBounds &bounds = {})
        : SimpleDownloader(QUrl("http://" + server.host() + path), folder)
    {
        setBounds(bounds);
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

/// The start of an answer without a size, which ends when the server hangs up.
constexpr char endsWithTheConnection[] = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";

} // namespace

Q_DECLARE_METATYPE(DownloadBounds)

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

    void aDownloadThatBreaksABoundFails_data()
    {
        QTest::addColumn<DownloadBounds>("bounds");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("error");
        const QByteArray bound(1000, 'x');
        const auto row = [](const char *name, const DownloadBounds &bounds, const QByteArray &start,
                            const QByteArray &chunk, int interval, const QString &error) {
            QTest::newRow(name) << bounds << start << chunk << interval << error;
        };
        row("as large as its bound", {1000}, endsWithTheConnection + bound, {}, 0, "");
        row("larger than it says", {1000}, endsWithTheConnection + bound + 'x', {}, 0,
            "The file is larger than 1000 bytes");
        row("saying that it is larger", {1000}, "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n", {}, 0,
            "The file is larger than 1000 bytes");
        row("a drip", {-1, 0, 1000, 1000}, endsWithTheConnection, "x", 10, "Stalled: ");
        row("a stall", {-1, 0, 1000, 1}, endsWithTheConnection + bound, {}, 0, "Stalled: ");
        row("a flood without end", {-1, 2500, 1000, 1000}, endsWithTheConnection, QByteArray(65536, 'x'), 1,
            "The download took longer than 2500 ms");
    }

    void aDownloadThatBreaksABoundFails()
    {
        QFETCH(DownloadBounds, bounds);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, chunk);
        QFETCH(int, interval);
        QFETCH(QString, error);
        const QTemporaryDir folder;
        HttpServer server;
        QPointer<QTcpSocket> request;
        server.handle("/file", [&](QTcpSocket &socket) {
            request = &socket;
            socket.write(start);
            if (!chunk.isEmpty())
                HttpServer::flood(socket, {}, chunk, interval);
            else if (error.isEmpty())
                socket.disconnectFromHost();
        });

        const Download download(server, "/file", folder.path(), bounds);
        const QString heard = error.isEmpty() ? "started finished" : "started error finished";
        QTRY_COMPARE_WITH_TIMEOUT(download.heard.join(' '), heard, 30000);
        QCOMPARE(download.error.left(error.size()), error);
#ifndef Q_OS_WIN
        // The host is let go. Under Wine this server may not see the connection of an aborted reply close for half a
        // minute and more.
        QTRY_COMPARE(request->state(), QAbstractSocket::UnconnectedState);
#endif
        if (error.isEmpty())
            QCOMPARE(readFile(folder.filePath("file")), start.mid(start.indexOf("\r\n\r\n") + 4));
    }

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

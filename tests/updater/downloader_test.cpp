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
        : Download(QUrl("http://" + server.host() + path), folder, bounds)
    {
    }

    Download(const QUrl &address, const QString &folder, const DownloadBounds &bounds)
        : SimpleDownloader(address, folder)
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

/// A gzip stream of about `size` bytes that inflates to some 160 times as many zeros: one zero, then matches of 258
/// bytes one back, each 13 bits long in the fixed codes. Its trailer is never reached.
QByteArray gzipBomb(int size)
{
    QByteArray bomb("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 value, int length) {
        bits |= value << count;
        for (count += length; count >= 8; count -= 8, bits >>= 8)
            bomb += char(bits & 0xff);
    };
    // A code goes in from its highest bit.
    const auto code = [&](quint32 value, int length) {
        for (int bit = length - 1; bit >= 0; --bit)
            put((value >> bit) & 1, 1);
    };
    put(1, 1);     // the last block,
    put(1, 2);     // in fixed codes
    code(0x30, 8); // a zero
    while (bomb.size() < size) {
        code(0xc5, 8); // 258 bytes
        code(0, 5);    // one back
    }
    code(0, 7); // the end of the block
    put(0, 7);
    return bomb + QByteArray(8, '\0');
}

#ifndef Q_OS_WIN
qint64 peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) << 10;
}
#endif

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
            "The body is longer than 1000 bytes");
        row("saying that it is larger", {1000}, "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n", {}, 0,
            "The body is longer than 1000 bytes");
        row("a drip", {-1, 0, 1000, 1000}, endsWithTheConnection, "x", 10, "Stalled: ");
        row("a stall", {-1, 0, 1000, 1}, endsWithTheConnection + bound, {}, 0, "Stalled: ");
        row("a flood without end", {-1, 2500, 1000, 1000}, endsWithTheConnection, QByteArray(65536, 'x'), 1,
            "The answer has not come whole in 2500 ms");
        // Qt's network thread went on reading such a host after the download had failed.
        row("a flood of heads", {-1, 2500}, "HTTP/1.1 200 OK\r\n", "X-Flood: " + QByteArray(1000, 'a') + "\r\n", 1,
            "The head is longer than 16384 bytes");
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
        // The host is let go at once.
        QTRY_COMPARE(request->state(), QAbstractSocket::UnconnectedState);
        if (error.isEmpty())
            QCOMPARE(readFile(folder.filePath("file")), start.mid(start.indexOf("\r\n\r\n") + 4));
    }

    // Qt asked for gzip and deflate by itself, and inflated a bomb of 1 MiB whole in memory before the download's
    // bound could see it.
    void anAnswerEncodedUnaskedIsRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("head");
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        QTest::newRow("gzip") << ok + "Content-Encoding: gzip\r\n\r\n";
        QTest::newRow("deflate, with a length") << ok + "Content-Encoding: deflate\r\nContent-Length: SIZE\r\n\r\n";
        QTest::newRow("a coding of the transfer") << ok + "Transfer-Encoding: gzip, chunked\r\n\r\n";
    }

    void anAnswerEncodedUnaskedIsRefusedUnread()
    {
        QFETCH(QByteArray, head);
        static const QByteArray bomb = gzipBomb(1 << 20);
        const QTemporaryDir folder;
        HttpServer server;
        QPointer<QTcpSocket> request;
        // One bomb after another, for as long as they are taken.
        server.handle("/file.zip", [&](QTcpSocket &socket) {
            request = &socket;
            HttpServer::flood(socket, QByteArray(head).replace("SIZE", QByteArray::number(bomb.size())), bomb);
        });
#ifndef Q_OS_WIN
        const qint64 before = peakMemory();
#endif
        const Download download(server, "/file.zip", folder.path(), {qint64(64) << 20});
        QTRY_COMPARE(download.heard.join(' '), "started error finished");
        QVERIFY2(download.error.endsWith("which was not asked for"), qPrintable(download.error));
        QTRY_COMPARE(request->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(readFile(folder.filePath("file.zip")), QByteArray());
        QVERIFY(server.heads.value(0).contains("\r\nAccept-Encoding: identity\r\n"));
#ifndef Q_OS_WIN
        QVERIFY(peakMemory() - before < qint64(16) << 20);
#endif
    }

    // Qt answered NTLM with a message of its own, unasked, and on Windows with the credentials of the user.
    void aRequestForCredentialsFailsUnanswered_data()
    {
        QTest::addColumn<QByteArray>("challenge");
        QTest::addColumn<QString>("user");
        QTest::newRow("NTLM") << QByteArray("NTLM") << "";
        QTest::newRow("Negotiate") << QByteArray("Negotiate") << "";
        QTest::newRow("Basic, with a user in the address") << QByteArray("Basic realm=\"booth\"") << "owner:secret@";
    }

    void aRequestForCredentialsFailsUnanswered()
    {
        QFETCH(QByteArray, challenge);
        QFETCH(QString, user);
        const QTemporaryDir folder;
        HttpServer server;
        server.handle("/file.zip", [challenge](QTcpSocket &socket) {
            socket.write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: " + challenge
                         + "\r\nContent-Length: 0\r\n\r\n");
        });
        const Download download(QUrl("http://" + user + server.host() + "/file.zip"), folder.path(), {});
        QTRY_COMPARE(download.heard.join(' '), "started error finished");
        QCOMPARE(download.error, "The host answered 401 Unauthorized");
        QTest::qWait(200);
        QCOMPARE(server.requests, QStringList("/file.zip"));
        QVERIFY(!server.heads.value(0).toLower().contains("authorization"));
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

        server.handle("/cut", [](QTcpSocket &socket) {
            socket.write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\ncut");
            socket.disconnectFromHost();
        });
        Download download(server, "/cut", folder.path());
        auto *reply = download.findChild<QNetworkReply *>();
        QVERIFY(reply);
        connect(reply, &QNetworkReply::errorOccurred, &download, &Download::cancelDownload);
        QTRY_COMPARE(download.heard, QStringList({"started", "error", "finished", "cancelled"}));
        QCOMPARE(download.error, "The server hung up before its answer was whole");
        QTest::qWait(100);
        QCOMPARE(download.heard.size(), 4);
        QCOMPARE(warnings, QStringList());
    }
};

TARVEX_TEST_MAIN(DownloaderTest)
#include "downloader_test.moc"

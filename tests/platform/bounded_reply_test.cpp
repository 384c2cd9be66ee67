#include "platform/bounded_reply.h"
#include "support/http_server.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace {

constexpr qint64 limit = 4096;
// Far beyond what any answer below takes, so that an answer that ends by it is seen as one that was not bounded.
constexpr int timeout = 20000;

struct Served
{
    HttpServer server;
    QPointer<QTcpSocket> answering;

    explicit Served(const std::function<void(QTcpSocket &)> &answer)
    {
        server.handle("/a", [this, answer](QTcpSocket &socket) {
            answering = &socket;
            answer(socket);
        });
    }

    QNetworkReply *get(QObject *parent) const
    {
        return getBounded(QUrl("http://" + server.host() + "/a"), limit, timeout, parent);
    }

    // Writing is what finds out, on Windows, that the other side has ended the connection.
    bool hungUp() const
    {
        if (answering)
            answering->flush();
        return !answering || answering->state() == QAbstractSocket::UnconnectedState;
    }
};

} // namespace

class BoundedReplyTest : public QObject
{
    Q_OBJECT

private slots:
    void anAnswerIsTakenApartAsItCame_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("hangsUp");
        QTest::addColumn<QString>("outcome");
        const auto row = [](const char *name, const QByteArray &answer, bool hangsUp, const QString &outcome) {
            QTest::newRow(name) << answer << hangsUp << outcome;
        };
        row("a length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, "200 hello");
        row("chunks with extensions and a trailer",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;a=b\r\nhel\r\n02\r\nlo\r\n0\r\nX-Late: 1\r\n\r\n",
            false, "200 hello");
        row("until the server hangs up, after an interim answer and with bare line ends",
            "HTTP/1.1 100 Continue\n\nHTTP/1.0 404 Not Found\nX-A: b\n\nhello", true, "404 hello");
        row("no body", "HTTP/1.1 204 No Content\r\n\r\n", false, "204 ");
        row("as long as the bound", "HTTP/1.1 200 OK\r\nContent-Length: 4096\r\n\r\n" + QByteArray(limit, 'a'), false,
            "200 " + QString(limit, 'a'));
        row("a length beyond the bound", "HTTP/1.1 200 OK\r\nContent-Length: 4097\r\n\r\n", false, "exceeded");
        row("chunks beyond the bound",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n800\r\n" + QByteArray(2048, 'a') + "\r\n801\r\n",
            false, "exceeded");
        row("cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", true, "error");
        row("chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", true, "error");
        row("a chunk longer than its size",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nhello\r\n0\r\n\r\n", false, "error");
        row("not HTTP", "SSH-2.0-server\r\n", false, "error");
        row("a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello", false, "error");
        row("identity, said", "HTTP/1.1 200 OK\r\nContent-Encoding: Identity\r\nContent-Length: 5\r\n\r\nhello", false,
            "200 hello");
        row("an encoding not asked for", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 5\r\n\r\nhello",
            false, "error");
        row("a coding of the transfer not asked for",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", false, "error");
    }

    void anAnswerIsTakenApartAsItCame()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, hangsUp);
        const Served served([&](QTcpSocket &socket) {
            socket.write(answer);
            if (hangsUp)
                socket.disconnectFromHost();
        });
        const std::unique_ptr<QNetworkReply> reply(served.get(nullptr));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, timeout / 2));
        QString outcome = "error";
        if (exceededLimit(*reply))
            outcome = "exceeded";
        else if (reply->error() == QNetworkReply::NoError)
            outcome = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString() + ' ' + reply->readAll();
        QTEST(outcome, "outcome");
    }

    // Qt's own network thread reads a head byte by byte as long as more is there: it never let go of such a flood,
    // even once the reply had ended, and held what it read; its one-byte chunks piled up unseen by the bound.
    void aFloodEndsTheReplyAndItsConnectionAtOnce_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("piece");
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
        QTest::newRow("header lines") << ok << "X-Flood: " + QByteArray(50, 'a') + "\r\n";
        QTest::newRow("a status line") << QByteArray("HTTP/1.1 200 ") << QByteArray(1024, 'a');
        QTest::newRow("interim answers") << QByteArray() << QByteArray("HTTP/1.1 100 Continue\r\n\r\n");
        QTest::newRow("a chunk extension") << chunked + "1;" << QByteArray(1024, 'a');
        QTest::newRow("one-byte chunks") << chunked << QByteArray("1\r\na\r\n").repeated(100);
        QTest::newRow("a body without length") << ok + "\r\n" << QByteArray(1024, 'a');
    }

    void aFloodEndsTheReplyAndItsConnectionAtOnce()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, piece);
        const Served served([&](QTcpSocket &socket) { HttpServer::flood(socket, head, piece); });
        const std::unique_ptr<QNetworkReply> reply(served.get(nullptr));
        QVERIFY(QTest::qWaitFor([&] { return reply->isFinished(); }, timeout / 2));
        QVERIFY(exceededLimit(*reply));
        QVERIFY(reply->bytesAvailable() <= limit);
        QTRY_VERIFY(served.hungUp());
    }

    // A reader that does not read holds the server back: the reply holds no more than its read buffer, nor does its
    // socket, and the rest waits with the server.
    void aFullReadBufferHoldsTheServerBack()
    {
        constexpr int size = 32 << 20;
        constexpr qint64 buffer = 64 << 10;
        QPointer<QTcpSocket> answering;
        HttpServer server;
        server.handle("/a", [&](QTcpSocket &socket) {
            answering = &socket;
            socket.write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size) + "\r\n\r\n");
            socket.write(QByteArray(size, 'a'));
        });
        const std::unique_ptr<QNetworkReply> reply(
            getBounded(QUrl("http://" + server.host() + "/a"), size, timeout, nullptr));
        reply->setReadBufferSize(buffer);
        QTRY_COMPARE(reply->bytesAvailable(), buffer);
        QTest::qWait(300);
        QCOMPARE(reply->bytesAvailable(), buffer);
        // What the system holds between the two ends is a few megabytes.
        QVERIFY2(answering->bytesToWrite() > size / 2, qPrintable(QString::number(answering->bytesToWrite())));

        qint64 read = 0;
        connect(reply.get(), &QNetworkReply::readyRead, this, [&] { read += reply->readAll().size(); });
        read += reply->readAll().size();
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(read + reply->readAll().size(), size);
    }

    // Whoever handles them may end the reply, delete it or run an event loop: the reply is no longer at work then.
    void itsSignalsComeFromTheEventLoop()
    {
        Served served([](QTcpSocket &socket) { HttpServer::answer(socket, "hello"); });
        QNetworkReply *reply = served.get(nullptr);
        QStringList heard;
        connect(reply, &QNetworkReply::readyRead, this, [&] { heard << "readyRead"; });
        connect(reply, &QNetworkReply::finished, this, [&] {
            heard << "finished";
            delete reply;
        });
        QTRY_COMPARE(heard, QStringList({"readyRead", "finished"}));

        // Not even from inside a call of its reader's.
        reply = served.get(nullptr);
        heard.clear();
        connect(reply, &QNetworkReply::errorOccurred, this, [&] { heard << "error"; });
        connect(reply, &QNetworkReply::finished, this, [&] {
            heard << "finished";
            delete reply;
        });
        reply->abort();
        QVERIFY(reply->isFinished());
        QCOMPARE(heard, QStringList());
        QTRY_COMPARE(heard, QStringList({"error", "finished"}));
    }

    void anEndedReplyLeavesItsServerAtOnce()
    {
        const std::function<void(QNetworkReply &)> ends[] = {
            [](QNetworkReply &reply) { reply.abort(); },
            [](QNetworkReply &reply) { delete &reply; },
        };
        for (const auto &end : ends) {
            const Served served([](QTcpSocket &socket) {
                HttpServer::flood(socket, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "1\r\na\r\n", 10);
            });
            QObject owner;
            QNetworkReply *reply = served.get(&owner);
            QTRY_VERIFY(served.answering);
            QTest::qWait(100);
            QVERIFY(!reply->isFinished());
            end(*reply);
            QTRY_VERIFY(served.hungUp());
        }
    }
};

TARVEX_TEST_MAIN(BoundedReplyTest)
#include "bounded_reply_test.moc"

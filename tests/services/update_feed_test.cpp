#include "services/update_feed.h"
#include "support/booth.h"
#include "support/http_server.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <tuple>

class UpdateFeedTest : public QObject
{
    Q_OBJECT

private slots:
    void eachTextMakesAnEntry_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("entries");
        const auto row = [](const char *name, const QByteArray &xml, const QStringList &entries) {
            QTest::newRow(name) << xml << entries;
        };
        row("any root and depth",
            "<a><b><App version='1.2' offer_install='1'><File>f</File><Text> ახალი\n&lt;b> </Text></App></b></a>",
            {"1.2|release|f| ახალი\n<b> "});
        row("only exactly 1 is a release",
            "<a><App version='3' offer_install=' 1'><Text/></App><App version='2' offer_install='true'><Text/></App>"
            "<App version='1'><Text/></App></a>",
            {"3|beta||", "2|beta||", "1|beta||"});
        row("fields carry over",
            "<a><Text>x</Text><App version='3'><File>f</File></App><App "
            "version='2'><Text>y</Text><Text>z</Text></App></a>",
            {"|beta||x", "2|beta|f|y", "2|beta|f|z"});
        row("cut off", "<a><App version='2'><Text>x</Text></App><App vers", {"2|beta||x"});
        row("an element in the notes", "<a><App version='2'><Text>x<b>y</b></Text><Text>z</Text></App></a>",
            {"2|beta||x"});
        row("markup as character data, or escaped",
            "<a><App version='2'><Text><![CDATA[<p><b>y</b> &amp; z</p>]]></Text></App>"
            "<App version='1'><Text>&lt;p>&lt;b>y&lt;/b> &amp;amp; z&lt;/p></Text></App></a>",
            {"2|beta||<p><b>y</b> &amp; z</p>", "1|beta||<p><b>y</b> &amp; z</p>"});
        row("no entries", "<a><text/></a>", {});
    }

    void eachTextMakesAnEntry()
    {
        QFETCH(QByteArray, xml);
        const auto feed = UpdateThread::parseUpdateXml(xml);
        QVERIFY(feed);
        QStringList read;
        for (const UpdateVersion &entry : *feed)
            read << QStringList{entry.version, entry.offerInstall ? "release" : "beta", entry.file, entry.text}.join(
                '|');
        QTEST(read, "entries");
    }

    void aDocumentTypeIsRefused()
    {
        const QByteArray entries = "<Apps><App version='2'><Text>x</Text></App></Apps>";
        QVERIFY(UpdateThread::parseUpdateXml(entries));
        for (const QByteArray &declared :
             {QByteArray("<!DOCTYPE Apps>"), QByteArray("<!DOCTYPE Apps [<!ENTITY e 'x'>]>")})
            QVERIFY2(!UpdateThread::parseUpdateXml("<?xml version='1.0'?>" + declared + entries), declared);
    }

    // Qt's reader checks each attribute of an element against all those before it: a feed within its bound kept it
    // busy for seconds.
    void aFeedThatIsSlowToReadLeavesTheDeskTurning()
    {
        const Booth booth;
        HttpServer server;
        booth.set(setting::webHost, server.host());
        QByteArray attributes;
        for (int i = 0; attributes.size() < 240000; ++i)
            attributes += " a" + QByteArray::number(i) + "='1'";
        server.serve("/downloads/Software/Tarvex/Update.xml",
                     "<Apps><App version='2'" + attributes + "><Text>x</Text></App></Apps>");
        const QPointer reader = new UpdateThread;
        QStringList seen;
        connect(reader, &UpdateThread::completed, this,
                [&](const QList<UpdateVersion> &entries) { seen << QString("completed with %1").arg(entries.size()); });
        reader->run();
        // Connected after the reader, so it runs once the reader has taken the feed.
        connect(reader->findChild<QNetworkReply *>(), &QNetworkReply::finished, this,
                [&] { QTimer::singleShot(0, this, [&] { seen << "the desk turned"; }); });
        QVERIFY(QTest::qWaitFor([&] { return !reader; }, 60000));
        QCOMPARE(seen, QStringList({"the desk turned", "completed with 1"}));
    }

    void aFeedIsFetchedWholeWithinItsTimeOrFails()
    {
        const Booth booth;
        HttpServer server;
        booth.set(setting::webHost, server.host());
        const QByteArray feed = "<Apps><App version='2'><Text>x</Text></App></Apps>";
        // What the server writes after its status line; it hangs up only if the body is whole.
        const auto writes = [](const QByteArray &head, const QByteArray &body, bool whole) {
            return [=](QTcpSocket &socket) {
                socket.write("HTTP/1.1 200 OK\r\n" + head + "\r\n" + body);
                if (whole)
                    socket.disconnectFromHost();
            };
        };
        const QByteArray compressed = qCompress(feed).mid(4);
        const struct
        {
            const char *name;
            std::function<void(QTcpSocket &)> answer;
            QString outcome;
        } cases[] = {
            {"whole", [&](QTcpSocket &socket) { HttpServer::answer(socket, feed); }, "completed with 1"},
            {"no answer", [](QTcpSocket &) {}, "failed"},
            {"half of it", writes("Content-Length: 100\r\n", feed.left(20), false), "failed"},
            // The network layer would inflate it unasked, whatever its size.
            {"compressed all the same",
             writes("Content-Encoding: deflate\r\nContent-Length: " + QByteArray::number(compressed.size()) + "\r\n",
                    compressed, true),
             "failed"},
        };
        for (const auto &[name, answer, outcome] : cases) {
            server.handle("/downloads/Software/Tarvex/Update.xml", answer);
            const QPointer reader = new UpdateThread(nullptr, 500);
            QString seen = "nothing";
            connect(reader, &UpdateThread::completed, this, [&](const QList<UpdateVersion> &entries) {
                seen = QString("completed with %1").arg(entries.size());
            });
            connect(reader, &UpdateThread::failed, this, [&] { seen = "failed"; });
            reader->run();
            std::ignore = QTest::qWaitFor([&] { return !reader; }, 10000);
            delete reader; // one that never ends
            QVERIFY2(seen == outcome, qPrintable(QString("%1: %2").arg(name, seen)));
        }
    }
};

TARVEX_TEST_MAIN(UpdateFeedTest)
#include "update_feed_test.moc"

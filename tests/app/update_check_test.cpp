#include "app/main_window.h"
#include "platform/platform.h"
#include "services/update_offer.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/http_server.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

class UpdateCheckTest : public QObject
{
    Q_OBJECT

    static constexpr char feedPath[] = "/downloads/Software/Tarvex/Update.xml";
    static constexpr char offered[] = "unexpected dialog: UpdateDialog";
    static constexpr char upToDate[] = "Tarvex: პროგრამა განახლებულია ბოლო ვერსიამდე.";
    static constexpr char notChecked[] = "შეცდომა: განახლების შემოწმება ვერ მოხერხდა.";

    /// A version that ends in "b" is a beta.
    static QByteArray feedOf(const QStringList &versions)
    {
        QString xml;
        for (QString version : versions) {
            const int offer = version.endsWith('b') ? 0 : 1;
            xml += QString("<App version='%1' offer_install='%2'><Text/></App>").arg(version.remove('b')).arg(offer);
        }
        return "<Apps>" + xml.toUtf8() + "</Apps>";
    }

    /// What the check at the first show brings up, and then what the one on request does.
    static QStringList outcomesOfBothChecks()
    {
        Dialogs dialogs;
        MainWindow window;
        const auto outcome = [&] {
            const bool ended = QTest::qWaitFor([&] { return !window.findChild<UpdateThread *>(); }, 30000);
            return ended ? dialogs.takeBoxes().join('\n') : "no end";
        };
        const User user(window);
        const QString automatic = outcome();
        user.trigger("actionUpdate");
        return {automatic, outcome()};
    }

private slots:
    void theNewestEntryDecides_data()
    {
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<QStringList>("outcomes");
        const auto row = [](const char *name, const QStringList &versions, const QString &skipped,
                            const QStringList &outcomes) { QTest::newRow(name) << versions << skipped << outcomes; };
        row("a newer release", {"1.10.0", "1.2.0"}, "1.9.0", {offered, offered});
        row("a newer beta", {"1.3.0b", "1.2.0"}, "", {"", offered});
        row("the release is skipped", {"1.3.0", "1.2.0"}, "1.3.0", {"", upToDate});
        row("nothing newer", {"1.2.0", "1.1.0"}, "", {"", upToDate});
        row("an empty feed", {}, "", {"", upToDate});
        row("no version", {"9/../x", "1.2.0"}, "", {"", upToDate});
        row("a release after no version", {"x", "1.3.0"}, "", {offered, offered});
    }

    void theNewestEntryDecides()
    {
        QFETCH(QStringList, versions);
        QFETCH(QString, skipped);
        const Booth booth;
        HttpServer server;
        server.serve(feedPath, feedOf(versions));
        booth.set(setting::webHost, server.host());
        booth.set(setting::version, "1.2.0");
        booth.set(setting::skippedVersion, skipped);
        QTEST(outcomesOfBothChecks(), "outcomes");
    }

    void aFeedThatCannotBeReadIsNotTakenForUpToDate()
    {
        const Booth booth;
        const QStringList expected = {"", notChecked};
        for (const char *host : {"", "127.0.0.1:1"}) {
            booth.set(setting::webHost, host);
            QCOMPARE(outcomesOfBothChecks(), expected);
        }

        HttpServer server;
        booth.set(setting::webHost, server.host());
        const std::pair<QByteArray, QByteArray> answers[] = {
            {"404 Not Found", "<html/>"}, {"302 Found", "<html/>"}, {"200 OK", "Pay your bill"}, {"200 OK", ""}};
        for (const auto &answer : answers) {
            server.handle(feedPath,
                          [&](QTcpSocket &socket) { HttpServer::answer(socket, answer.second, answer.first); });
            QCOMPARE(outcomesOfBothChecks(), expected);
        }
    }

    void aFeedIsReadOnlyUpToItsBound()
    {
        const Booth booth;
        HttpServer server;
        booth.set(setting::webHost, server.host());
        const QByteArray feed = feedOf({"9.0.0"});
        const QByteArray longest = feed + QByteArray(UpdateThread::feedLimit - feed.size(), ' ');
        const QStringList expected = {"", notChecked};

        server.serve(feedPath, longest);
        QCOMPARE(outcomesOfBothChecks(), QStringList({offered, offered}));
        server.serve(feedPath, longest + ' ');
        QCOMPARE(outcomesOfBothChecks(), expected);

        // Without a length, and without an end.
        server.handle(feedPath, [](QTcpSocket &socket) {
            socket.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<Apps><App version='9.0.0'><Text>");
            HttpServer::flood(socket, {}, QByteArray(64 * 1024, 'a'), 1);
        });
        QCOMPARE(outcomesOfBothChecks(), expected);
    }

    void theAutomaticCheckRunsOnceAndOnlyOnAnOpenDay()
    {
        const Booth booth;
        MainWindow window;
        window.show();
        window.hide();
        window.show();
        QCOMPARE(window.findChildren<UpdateThread *>().size(), 1);

        booth.sql("insert into WorkDays (OpenDate) values ('2024-03-16T08:00:00.000')");
        MainWindow blocked;
        blocked.show();
        QVERIFY(!blocked.findChild<UpdateThread *>());
    }

    void theMenuOpensTheAboutBoxAndTheContactForm()
    {
        const Booth booth;
        MainWindow window;
        const User user(window);
        booth.set(setting::makerPhone, "+995 32 200 00 00");
        booth.set(setting::webHost, "maker.example");
        booth.set(setting::makerMailbox, "info@maker.example");
        Dialogs dialogs;
        QStringList seen;
        dialogs.whenShown("AboutOrlo", [&](QDialog &box) {
            const User reader(box);
            seen << reader.text("lblVersion") << reader.text("label_10") << reader.text("label_7")
                 << reader.text("label_8");
            reader.photograph("about");
            reader.click("btnLogOut");
            QVERIFY(!box.isVisible());
        });
        dialogs.whenShown("Contact", [&](QDialog &form) { seen << User(form).text("lnSk"); });
        user.trigger("actionAbout");
        user.trigger("actionContact");
        QCOMPARE(seen, QStringList({"ვერსია:  " TARVEX_VERSION, "Phone: +995 32 200 00 00", "Web: maker.example",
                                    "E-Mail: info@maker.example", Booth::licenseNumber}));
    }

    // Last, because no event loop runs any more once the application has been told to exit.
    void tarvexEndsOnlyWhenUpdaterHasHandedOver()
    {
        const Booth booth;
        HttpServer server;
        server.serve(feedPath, feedOf({"9.1.0b", "9.0.0"}));
        booth.set(setting::webHost, server.host());
        // The stand-ins lie in a folder of their own, never in place of the real programs.
        const QTemporaryDir programs;
        setUpdaterFolder(programs.path());
        const auto cleanUp = qScopeGuard([] { setUpdaterFolder({}); });
        const QString program = platform::programPath(programs.path(), "Updater");
        const QString started = programs.filePath("Updater.started");

        Dialogs dialogs;
        dialogs.whenShown("UpdateDialog", [&](QDialog &dialog) {
            const User user(dialog);
            user.choose("cboVersion", "9.1.0 (ბეტა)");
            const QStringList failed = {"ყურადღება: სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!"};
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Updater cannot be started: "));
            user.click("btnUpdate");
            QCOMPARE(dialogs.waitForBoxes(), failed);

            // A stand-in that cannot record what it was given ends with 1.
            writeRecordingProgram(program);
            QVERIFY(QDir().mkdir(started));
            QTest::ignoreMessage(QtDebugMsg, "Updater ended with 1 and runs no update");
            user.click("btnUpdate");
            QCOMPARE(dialogs.waitForBoxes(), failed);
            QVERIFY(dialog.isVisible());

            QVERIFY(QDir().rmdir(started));
            user.click("btnUpdate");
        });
        MainWindow window;
        window.show();
        QTimer::singleShot(30000, &window, [] { QApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(QString(readFile(started)), '[' + server.host() + "/downloads/Software/Tarvex/Update_9.1.0.zip]");
    }
};

TARVEX_TEST_MAIN(UpdateCheckTest)
#include "update_check_test.moc"

#include "platform/platform.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/held_database.h"
#include "support/outdated_booth.h"
#ifndef Q_OS_WIN
#include "support/mounted_view.h"
#endif
#include "support/test_main.h"
#include "support/user.h"
#include "updater/downloader.h"
#include "updater/progress_ring.h"
#include "updater/start_up.h"
#include "updater/update_window.h"
#include "updater/updater_paths.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtMath>

#include <functional>
#include <optional>

namespace {

constexpr int patience = 30000;
constexpr char archiveName[] = "Update_1.0.1.zip";

// The user's own, as Updater takes it.
const UpdaterPaths &temporaryFolder()
{
    static const UpdaterPaths paths = {platform::tempFolder().value()};
    return paths;
}

/// The window, shown, updating a booth to the next version.
struct Update
{
    explicit Update(const OutdatedBooth &booth, UpdatePace pace = {})
        : booth(booth),
          window(booth.maker.archiveAddress(OutdatedBooth::nextVersion), booth.folder(), temporaryFolder(), pace),
          user(window)
    {
    }

    QString ring() const { return user.find<RoundProgress>("widget")->text(); }

    bool endsInRestart() const
    {
        return QTest::qWaitFor([this] { return !window.isVisible(); }, patience)
               && QTest::qWaitFor([this] { return QFile::exists(booth.path("Tarvex.started")); }, patience)
               && booth.takeRestart();
    }

    /// Its timers' slots, called by the test, spare it the second that a timer would wait.
    struct Window : MainWindow
    {
        using MainWindow::MainWindow;
        using MainWindow::Net;
        using MainWindow::Ukutvla;
    };

    const OutdatedBooth &booth;
    Window window;
    User user;
};

/// The texts that a label has shown, each time it was painted with another one.
class Shown : public QObject
{
public:
    explicit Shown(QLabel *label) : m_label(label) { label->installEventFilter(this); }

    QStringList texts;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != m_label->text()))
            texts << m_label->text();
        return false;
    }

private:
    QLabel *m_label;
};

/// The ring as painted, on a transparent ground.
QImage paintingOf(RoundProgress &ring)
{
    QImage image(ring.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    ring.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

/// Whether the arc passes the place on the ring that is `degrees` clockwise from twelve o'clock.
bool arcPasses(const QImage &image, double degrees)
{
    const double angle = qDegreesToRadians(90 - degrees);
    const QColor colour = image.pixelColor(qRound(125 + 119 * std::cos(angle)), qRound(125 - 119 * std::sin(angle)));
    return colour.red() > 200 && colour.green() > 200 && colour.blue() < 80;
}

bool showsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

/// Leaves the answer to a request for `name` to the test.
void holdBack(Maker &maker, const QString &name, QPointer<QTcpSocket> &request)
{
    maker.server.handle(Maker::pathOf(name), [&request](QTcpSocket &socket) { request = &socket; });
}

using Sabotage = std::function<void(Maker &, const OutdatedBooth &)>;

} // namespace

Q_DECLARE_METATYPE(Sabotage)

class UpdateWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareUpdater(TARVEX_VERSION); }

    void startedByHandItOnlyWarns()
    {
        Dialogs dialogs;
        QCOMPARE(runUpdater({}), 0);
        QCOMPARE(dialogs.takeBoxes(), QStringList("ყურადღება: განახლება ხელმისაწვდომია მხოლოდ პროგრამიდან!"));
    }

    void theRingGrowsClockwiseFromTwelve_data()
    {
        QTest::addColumn<int>("percentage");
        QTest::addColumn<QList<double>>("passed");
        QTest::addColumn<QList<double>>("missed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("start") << 0 << QList<double>{} << QList<double>{10, 90, 180, 270, 350} << "0 %"
                               << QColor("#ffff00");
        QTest::newRow("half") << 50 << QList<double>{10, 90, 170} << QList<double>{190, 270, 350} << "50 %"
                              << QColor("#ffff00");
        QTest::newRow("done") << 100 << QList<double>{10, 90, 180, 270, 350} << QList<double>{} << "Done"
                              << QColor("#3ab01e");
        QTest::newRow("database error") << -2 << QList<double>{-5} << QList<double>{-10, 10} << "DataBase Error"
                                        << QColor("#ff4545");
        QTest::newRow("software error") << -1 << QList<double>{-2} << QList<double>{-8, 5} << "Software Error"
                                        << QColor("#ff4545");
    }

    void theRingGrowsClockwiseFromTwelve()
    {
        QFETCH(int, percentage);
        QFETCH(QList<double>, passed);
        QFETCH(QList<double>, missed);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        RoundProgress ring;
        ring.setValue(percentage);
        const QImage image = paintingOf(ring);
        for (const double degrees : passed)
            QVERIFY2(arcPasses(image, degrees), qPrintable(QString::number(degrees)));
        for (const double degrees : missed)
            QVERIFY2(!arcPasses(image, degrees), qPrintable(QString::number(degrees)));
        QCOMPARE(ring.text(), text);
        QVERIFY(showsColour(image, {40, 180, 170, 30}, colour));
    }

    // The disc is as wide as the widget is high, and stays at its left with its shading centred in it.
    void aWideRingKeepsItsDiscAtTheLeft()
    {
        RoundProgress ring;
        ring.resize(300, 250);
        const QImage image = paintingOf(ring);
        QCOMPARE(image.pixelColor(125, 125), QColor("#3f383e"));
        QCOMPARE(image.pixelColor(20, 125), image.pixelColor(229, 125));
        QCOMPARE(image.pixelColor(125, 20), image.pixelColor(125, 229));
        QVERIFY(image.pixelColor(20, 125) != QColor("#3f383e"));
        QCOMPARE(image.pixelColor(280, 125).alpha(), 0);
    }

    void theRingFollowsTheArchiveAndTheInstallationWaitsForTheScript()
    {
        OutdatedBooth booth;
        const QByteArray archive = booth.maker.zip(booth.newPrograms());
        const int burst = archive.size() * 42 / 100 + 1;
        booth.maker.publish(archiveName, archive);
        booth.maker.publish(Maker::scriptName, Maker::script("1.0.1"));
        QPointer<QTcpSocket> archiveRequest;
        QPointer<QTcpSocket> scriptRequest;
        holdBack(booth.maker, archiveName, archiveRequest);
        holdBack(booth.maker, Maker::scriptName, scriptRequest);

        Update update(booth);
        QCOMPARE(update.ring(), "0 %");
        QTRY_VERIFY(archiveRequest && scriptRequest);
        // No Tarvex starts on the database until the new one does.
        QCOMPARE(lockElsewhere(booth.path("database.sqlite")), 2);
        // At once and in one burst, then a stall: Qt's own progress signal would not tell of these bytes.
        archiveRequest->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(archive.size()) + "\r\n\r\n"
                              + archive.left(burst));
        QTRY_COMPARE_WITH_TIMEOUT(update.ring(), "42 %", 2000);
        update.user.photograph("updater_downloading");

        archiveRequest->write(archive.mid(burst));
        QTRY_COMPARE(update.ring(), "Done");
        QVERIFY(update.user.sees("label_2") && QFile::exists(booth.path("plugins/old.so")));

        QCOMPARE(lockElsewhere(booth.path("database.sqlite")), 2);
        HttpServer::answer(*scriptRequest, Maker::script("1.0.1"));
        QVERIFY(update.endsInRestart());
        QCOMPARE(lockElsewhere(booth.path("database.sqlite")), 0);
        QTRY_COMPARE(update.user.find("label")->pos(), QPoint(295, 85));
        update.user.photograph("updater_success");
        QCOMPARE(update.ring(), "Done");
        QCOMPARE(booth.version(), "1.0.1");
    }

    // Without a size there is no share to show, but the end of the archive is still "Done".
    void withoutASizeTheRingWaitsForTheEnd()
    {
        OutdatedBooth booth;
        booth.maker.release("1.0.1", booth.newPrograms());
        const QByteArray archive = booth.maker.zip(booth.newPrograms());
        booth.maker.publish(archiveName, archive);
        QPointer<QTcpSocket> request;
        holdBack(booth.maker, archiveName, request);

        Update update(booth);
        QTRY_VERIFY(request);
        const int half = archive.size() / 2;
        request->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + archive.left(half));
        QTRY_COMPARE(QFileInfo(temporaryFolder().archiveFolder() + '/' + archiveName).size(), half);
        QTest::qWait(100);
        QCOMPARE(update.ring(), "0 %");

        request->write(archive.mid(half));
        request->disconnectFromHost();
        QVERIFY(update.endsInRestart());
        QCOMPARE(update.ring(), "Done");
        QCOMPARE(booth.version(), "1.0.1");
    }

    // Nothing listens on port 21 here, so only arriving bytes count as a connection. Its seconds are short.
    void silenceCountsDownAndArrivingBytesStartItAnew()
    {
        OutdatedBooth booth;
        booth.maker.release("1.0.1", booth.newPrograms());
        QPointer<QTcpSocket> request;
        holdBack(booth.maker, archiveName, request);
        const QStringList before = fingerprintOf(booth.beside(""));

        Update update(booth, {100});
        const Shown shown(update.user.find<QLabel>("back"));
        const auto counting = [&] { return update.user.sees("back") ? update.user.text("back").toInt() : 0; };
        QTRY_VERIFY_WITH_TIMEOUT(counting() > 0 && counting() < 30, patience);
        QCOMPARE(update.user.text("label_2"), "Network\nDisconnected");
        update.user.find("label_2")->setGraphicsEffect(nullptr);
        update.user.photograph("updater_disconnected");

        request->write("HTTP/1.1 200 OK\r\n\r\nno size given");
        QTRY_COMPARE(update.user.text("label_2"), "Updating\nTarvex");
        QCOMPARE(update.ring(), "0 %");

        QTRY_COMPARE_WITH_TIMEOUT(request->state(), QAbstractSocket::UnconnectedState, patience);
        QVERIFY(update.endsInRestart());
        update.user.photograph("updater_time_out");
        QCOMPARE(update.ring(), "Software Error");
        QCOMPARE(fingerprintOf(booth.beside("")), before);
        // 30 down to where the bytes came, then 30 down to 1 again, and the end on the tick that would show 0.
        QStringList countdown;
        for (int left = 30; left > 0; --left)
            countdown << QString::number(left);
        const int restart = shown.texts.lastIndexOf("30");
        QVERIFY2(restart > 0, qPrintable(shown.texts.join(' ')));
        QCOMPARE(shown.texts.mid(0, restart), countdown.mid(0, restart));
        QCOMPARE(shown.texts.mid(restart), countdown);
    }

    void whatCannotWorkFailsWithoutAConnection_data()
    {
        QTest::addColumn<QString>("emptySetting");
        QTest::addColumn<QString>("address");
        QTest::newRow("no host") << "WebHost" << archiveName;
        QTest::newRow("no key") << "UpdatePublicKey" << archiveName;
        QTest::newRow("a target that cannot be opened") << ""
                                                        << "";
    }

    void whatCannotWorkFailsWithoutAConnection()
    {
        QFETCH(QString, emptySetting);
        QFETCH(QString, address);
        const OutdatedBooth booth;
        booth.sql("update information set settingvalue = '' where settingname = '" + emptySetting + "'");
        const QStringList before = fingerprintOf(booth.beside(""));

        MainWindow window(booth.maker.host() + Maker::pathOf(address), booth.folder(), temporaryFolder());
        const User user(window);
        QCOMPARE(user.find<RoundProgress>("widget")->text(), "DataBase Error");
        QTRY_COMPARE(user.find("label")->pos(), QPoint(290, 105));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(booth.path("Tarvex.started")), patience);
        user.photograph("updater_failure");
        QVERIFY(booth.takeRestart());
        QCOMPARE(booth.maker.server.requests, QStringList());
        QCOMPARE(fingerprintOf(booth.beside("")), before);
    }

    // Every check passes, but the new Tarvex would not start: the old one does, on its database as it was.
    void aReleaseWhoseTarvexDoesNotStartIsAFailure()
    {
        OutdatedBooth booth;
        writeFile(platform::programPath(booth.newPrograms(), "Tarvex"), "not a program");
        booth.maker.release("1.0.1", booth.newPrograms(), {"delete from USERS"});
        const Update update(booth);
        QVERIFY(update.endsInRestart());
        QCOMPARE(update.ring(), "DataBase Error");
        QCOMPARE(update.user.find("label")->pos(), QPoint(290, 105));
        update.user.photograph("updater_new_tarvex_does_not_start");
        QCOMPARE(booth.version(), "1.0.0");
        QCOMPARE(booth.sql("select USERNAME from USERS"), QStringList("nino"));
        QVERIFY(readFile(platform::programPath(booth.folder(), "Tarvex")) != "not a program");
    }

    // The booth's data as they were, the old programs back, and the old Tarvex started.
    void aDatabaseStepThatFailsUndoesTheUpdate_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("commits half way") << QStringList{
            "alter table USERS add column Phone",
            "update information set settingvalue = '1.0.1' where settingname = 'Version'", "commit", "oops"};
        QTest::newRow("runs for ever") << QStringList{
            "delete from USERS",
            "with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) from n"};
    }

    void aDatabaseStepThatFailsUndoesTheUpdate()
    {
        QFETCH(QStringList, statements);
        OutdatedBooth booth;
        booth.maker.release("1.0.1", booth.newPrograms(), statements);
        const QStringList data = dumpOf(booth.path("database.sqlite"));
        const QStringList programs = fingerprintOf(booth.folder()).filter(QRegularExpression("^(?!database)"));
        UpdatePace pace;
        pace.databaseStep = std::chrono::milliseconds(500);

        const Update update(booth, pace);
        QVERIFY(update.endsInRestart());
        QCOMPARE(update.ring(), "DataBase Error");
        QCOMPARE(dumpOf(booth.path("database.sqlite")), data);
        // A file that the release added stays.
        const QStringList after = fingerprintOf(booth.folder());
        for (const QString &program : programs)
            QVERIFY2(after.contains(program), qPrintable(program));
    }

    void aTarvexThatDoesNotEndIsWaitedForAndLeftAlone()
    {
        OutdatedBooth booth;
        booth.maker.release("1.0.1", booth.newPrograms());
        const QStringList before = fingerprintOf(booth.beside(""));
        {
            const HeldDatabase running(booth.path("database.sqlite"));
            Dialogs dialogs;
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Update refused: Tarvex still runs in "));
            MainWindow window(booth.maker.archiveAddress("1.0.1"), booth.folder(), temporaryFolder());
            window.show();
            QCOMPARE(dialogs.takeBoxes(), QStringList("ყურადღება: სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!"));
            QTRY_VERIFY(!window.isVisible());
            QTest::qWait(500);
            QCOMPARE(fingerprintOf(booth.beside("")), before);
            QCOMPARE(booth.maker.server.requests, QStringList());
        }

        // One that ends in time is waited for. A refusal would be answered, and fail the test at once.
        const HeldDatabase ending(booth.path("database.sqlite"), 1000);
        Dialogs dialogs;
        const Update update(booth);
        QCOMPARE(dialogs.takeBoxes(), QStringList());
        QVERIFY(update.endsInRestart());
        QCOMPARE(booth.version(), "1.0.1");
    }

#ifndef Q_OS_WIN
    void anInstallationInAViewWhoseLocksDoNotPassIsLeftAlone_data()
    {
        MountedView::addKinds();
    }

    // Its database may be in use by a Tarvex that the view's lock does not see: nothing of it is read.
    void anInstallationInAViewWhoseLocksDoNotPassIsLeftAlone()
    {
        QFETCH(int, kind);
        OutdatedBooth booth;
        booth.maker.release("1.0.1", booth.newPrograms());
        const MountedView view(MountedView::Kind(kind), booth.folder());
        if (!view.unavailable().isEmpty())
            QSKIP(qPrintable(view.unavailable()));
        const QStringList before = fingerprintOf(booth.beside(""));

        Dialogs dialogs;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Update refused: no database of Tarvex whose lock"));
        MainWindow window(booth.maker.archiveAddress("1.0.1"), view.path(), temporaryFolder());
        window.show();
        QCOMPARE(dialogs.takeBoxes(), QStringList("ყურადღება: სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!"));
        QTRY_VERIFY(!window.isVisible() && QFile::exists(view.path("Tarvex.started")));
        QVERIFY(QFile::remove(view.path("Tarvex.started")));
        QCOMPARE(fingerprintOf(booth.beside("")), before);
        QCOMPARE(booth.maker.server.requests, QStringList());
    }
#endif

    // A byte now and then keeps the network watch content, and would keep Updater at work for as long as the host
    // likes.
    void aDripOfTheArchiveIsGivenUpAndLeavesNothing()
    {
        OutdatedBooth booth;
        booth.maker.release("1.0.1", booth.newPrograms());
        QPointer<QTcpSocket> request;
        booth.maker.server.handle(Maker::pathOf(archiveName), [&request](QTcpSocket &socket) {
            request = &socket;
            socket.write("HTTP/1.1 200 OK\r\n\r\n");
            HttpServer::flood(socket, {}, "P", 100);
        });
        const QStringList before = fingerprintOf(booth.beside(""));

        // A second of it stands for a minute.
        UpdatePace pace;
        pace.stallSpan = 1000;
        Update update(booth, pace);
        QTRY_VERIFY(QFileInfo(temporaryFolder().archiveFolder() + '/' + archiveName).size() > 0);
        // A second of the network watch.
        QTest::qWait(1100);
        QCOMPARE(update.user.text("label_2"), "Updating\nTarvex");
        QTRY_COMPARE(request->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(update.endsInRestart());
        QCOMPARE(update.ring(), "DataBase Error");
        QCOMPARE(fingerprintOf(booth.beside("")), before);
        QCOMPARE(namesIn(temporaryFolder().archiveFolder()), QStringList());
    }

    void whatFailsOrIsRefusedLeavesNoDownloadBehind_data()
    {
        QTest::addColumn<Sabotage>("sabotage");
        QTest::newRow("a changed byte in the archive") << Sabotage([](Maker &maker, const OutdatedBooth &booth) {
            QByteArray archive = maker.zip(booth.newPrograms());
            archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 1);
            maker.serve(archiveName, archive);
        });
        QTest::newRow("an archive above its bound") << Sabotage([](Maker &maker, const OutdatedBooth &) {
            maker.server.handle(Maker::pathOf(archiveName), [](QTcpSocket &socket) {
                socket.write("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n");
            });
        });
        QTest::newRow("no script") << Sabotage([](Maker &maker, const OutdatedBooth &) {
            maker.server.handle(Maker::pathOf(Maker::scriptName),
                                [](QTcpSocket &socket) { HttpServer::answer(socket, "<html/>", "404 Not Found"); });
        });
    }

    void whatFailsOrIsRefusedLeavesNoDownloadBehind()
    {
        QFETCH(Sabotage, sabotage);
        OutdatedBooth booth;
        booth.maker.release("1.0.1", booth.newPrograms());
        sabotage(booth.maker, booth);
        const QStringList before = fingerprintOf(booth.beside(""));

        const Update update(booth);
        QVERIFY(update.endsInRestart());
        QCOMPARE(update.ring(), "DataBase Error");
        QCOMPARE(fingerprintOf(booth.beside("")), before);
        QCOMPARE(namesIn(temporaryFolder().archiveFolder()), QStringList());
        const QString script = QCoreApplication::applicationDirPath() + '/' + Maker::scriptName;
        QVERIFY(!QFileInfo::exists(script) && !QFileInfo::exists(script + ".minisig"));
    }

    void aFailedRestoreKeepsTheBackup()
    {
        OutdatedBooth booth;
        booth.maker.release("1.0.1", booth.newPrograms(), {"oops"});
        // The window has made its backup when it asks for the script. This file cannot be copied back.
        std::optional<Uncopyable> uncopyable;
        booth.maker.server.handle(Maker::pathOf(Maker::scriptName), [&](QTcpSocket &socket) {
            uncopyable.emplace(booth.backup() + "/pipe");
            HttpServer::answer(socket, Maker::script("1.0.1", {"oops"}));
        });
        const Update update(booth);
        QVERIFY(update.endsInRestart());
        QCOMPARE(update.ring(), "DataBase Error");
        QCOMPARE(readFile(booth.backup() + "/plugins/old.so"), "old");
    }

    // The copy fails part way, as on a full disk: what it had copied goes, and so does the last backup.
    void aBackupThatFailsLeavesNoPartOfItself()
    {
        const OutdatedBooth booth;
        writeFile(booth.backup() + "/earlier", "replaced");
        const QStringList installation = fingerprintOf(booth.folder());
        // Reading the pipe would wait for ever, so the fingerprints are taken without it.
        std::optional<Uncopyable> uncopyable(booth.path("pipe"));

        Dialogs dialogs;
        MainWindow window(booth.maker.archiveAddress("1.0.1"), booth.folder(), temporaryFolder());
        window.show();
        QCOMPARE(dialogs.takeBoxes(), QStringList("ყურადღება: სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!"));
        QTRY_VERIFY(!window.isVisible() && QFile::exists(booth.path("Tarvex.started")));
        QVERIFY(booth.takeRestart());
        QVERIFY(!QFileInfo::exists(booth.backup()));
        uncopyable.reset();
        QVERIFY(QFile::remove(booth.path("pipe")));
        QCOMPARE(fingerprintOf(booth.folder()), installation);
        QCOMPARE(booth.maker.server.requests, QStringList());
    }

    void aFolderThatCannotBeBackedUpIsLeftAlone_data()
    {
        QTest::addColumn<QString>("folder");
        for (const char *folder : {"no database", "foreign database", "Tarvex_Old", "Tarvex_Old/.", "tarvex_old"})
            QTest::newRow(folder) << folder;
    }

    void aFolderThatCannotBeBackedUpIsLeftAlone()
    {
        QFETCH(QString, folder);
        const OutdatedBooth booth;
        if (folder == "no database")
            QVERIFY(QFile::remove(booth.path("database.sqlite")));
        if (folder == "foreign database")
            booth.sql("drop table information");
        const QString path = booth.beside(folder);
        QVERIFY(QDir().rename(booth.folder(), QDir::cleanPath(path)));
        writeFile(booth.backup() + "/earlier", "kept");
        const QStringList before = fingerprintOf(booth.beside(""));

        Dialogs dialogs;
        MainWindow window(booth.maker.archiveAddress("1.0.1"), path, temporaryFolder());
        window.show();
        QCOMPARE(dialogs.takeBoxes(), QStringList("ყურადღება: სამწუხაროდ პროგრამის განახლება ვერ მოხერხდა!"));
        QTRY_VERIFY(!window.isVisible() && QFile::exists(path + "/Tarvex.started"));
        QVERIFY(QFile::remove(path + "/Tarvex.started"));
        QCOMPARE(fingerprintOf(booth.beside("")), before);
        QCOMPARE(booth.maker.server.requests, QStringList());
    }
};

TARVEX_TEST_MAIN(UpdateWindowTest)
#include "update_window_test.moc"

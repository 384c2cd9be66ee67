#include "app/start_up.h"
#include "platform/platform.h"
#include "res/looks.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/held_database.h"
#include "support/test_main.h"
#include "support/user.h"
#ifndef Q_OS_WIN
#include "support/mounted_view.h"
#endif

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#ifndef Q_OS_WIN
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A folder of mode 0333, as its cashier meets it. Root reads every folder whatever its mode, unless it gives up
// that right, which this thread does while this lives.
class UnreadableFolder
{
public:
    explicit UnreadableFolder(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        if (chmod(m_folder, 0333) != 0 || syscall(SYS_capget, &m_header, m_rights) != 0)
            qFatal("Cannot make %s unreadable", m_folder.constData());
        __user_cap_data_struct cashier[2] = {m_rights[0], m_rights[1]};
        cashier[0].effective &= ~(1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH);
        syscall(SYS_capset, &m_header, cashier);
    }
    ~UnreadableFolder()
    {
        syscall(SYS_capset, &m_header, m_rights);
        chmod(m_folder, 0700);
    }
    Q_DISABLE_COPY_MOVE(UnreadableFolder)

private:
    QByteArray m_folder;
    __user_cap_header_struct m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_rights[2] = {};
};

} // namespace
#endif

namespace {

/// Runs `work` when a message box of this text is shown, before anybody answers it.
class OnBox : public QObject
{
public:
    OnBox(QString text, std::function<void()> work) : m_text(std::move(text)), m_work(std::move(work))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *box = qobject_cast<QMessageBox *>(watched);
            box && event->type() == QEvent::Show && box->text() == m_text && m_work)
            std::exchange(m_work, {})();
        return false;
    }

private:
    QString m_text;
    std::function<void()> m_work;
};

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT

    static QString versionQuestion(const QString &version)
    {
        return "Tarvex: ბაზის და პროგრამის ვერსია არ ემთხვევა.\nპროგრამის ვერსია: " TARVEX_VERSION "   ბაზის ვერსია: "
               + version + "\nთუ გსურთ განახლება დააჭირეთ ღილაკს 'YES'";
    }

private slots:
    void everyWidgetHasTheEmbeddedFaceAndReadsNumbersWithAPoint()
    {
        // As the platform's theme does on Windows, which gives message boxes, menus and headers fonts of their own.
        for (const char *kind : {"QMessageBox", "QMenu", "QHeaderView"})
            QApplication::setFont(QFont("Liberation Sans", 12), kind);
        prepareApplication(TARVEX_VERSION);

        QFont expected = embeddedFont();
        expected.setPointSize(8);
        QMessageBox box;
        QMenu menu;
        QHeaderView header(Qt::Horizontal);
        for (QWidget *widget : std::initializer_list<QWidget *>{&box, &menu, &header}) {
            widget->ensurePolished();
            QCOMPARE(widget->font().toString(), expected.toString());
            QCOMPARE(widget->font().stretch(), int(QFont::SemiCondensed));
        }
        QCOMPARE(QLocale().language(), QLocale::English);
    }

    void aCancelledLoginEndsTheProgramWithTheDayOpened()
    {
        const Booth booth;
        Dialogs dialogs;
        dialogs.whenShown("UserLoginDlg", [](QDialog &login) { User(login).click("Log_Out"); });
        QCOMPARE(runTarvex(), -1);
        QCOMPARE(booth.sql("select * from WorkDays"), QStringList("1|2024-03-15T10:30:00.000|0"));
    }

    void aSecondTarvexOnTheDatabaseSaysSoAndEnds_data()
    {
        QTest::addColumn<QString>("started");
        QTest::newRow("in the installation") << "installation";
        QTest::newRow("in one whose database is a hard link to it") << "hard link";
#ifdef Q_OS_WIN
        QTest::newRow("in the installation by its short name") << "short name";
#else
        QTest::newRow("in one whose database is a symbolic link to it") << "symbolic link";
        QTest::newRow("in the installation, which its cashier cannot read") << "unreadable";
#endif
    }

    void aSecondTarvexOnTheDatabaseSaysSoAndEnds()
    {
        QFETCH(QString, started);
        const Booth booth;
        const QString database = booth.path("database.sqlite");
        const QTemporaryDir second;
        const auto goBack = qScopeGuard([&] { QDir::setCurrent(booth.path()); });
        if (started == "hard link")
            hardLink(database, second.filePath("database.sqlite"));
        if (started == "symbolic link")
            QVERIFY(QFile::link(database, second.filePath("database.sqlite")));
        if (started.endsWith("link"))
            QDir::setCurrent(second.path());
        if (started == "short name")
            QDir::setCurrent(QFileInfo(booth.path()).path() + '/' + shortNameOf(booth.path()));

        const HeldDatabase running(database);
        Dialogs dialogs;
        dialogs.whenShown("UserLoginDlg", [](QDialog &login) { User(login).click("Log_Out"); });
        {
#ifndef Q_OS_WIN
            std::optional<UnreadableFolder> unreadable;
            if (started == "unreadable") {
                unreadable.emplace(booth.path());
                QCOMPARE(QDir::current().entryList(), QStringList());
            }
#endif
            QCOMPARE(runTarvex(), 1);
        }
        QCOMPARE(dialogs.takeBoxes(), QStringList(QString("ყურადღება: ") + alreadyRunning));
        QCOMPARE(booth.sql("select * from WorkDays"), QStringList());
    }

#ifndef Q_OS_WIN
    void aTarvexInAViewWhoseLocksDoNotPassIsRefused_data()
    {
        MountedView::addKinds();
    }

    // Whether a desk works on the folder or not, one in the view cannot know: it would work beside it, or on a copy.
    void aTarvexInAViewWhoseLocksDoNotPassIsRefused()
    {
        QFETCH(int, kind);
        const Booth booth;
        const MountedView view(MountedView::Kind(kind), booth.path());
        if (!view.unavailable().isEmpty())
            QSKIP(qPrintable(view.unavailable()));
        const auto goBack = qScopeGuard([&] { QDir::setCurrent(booth.path()); });
        QDir::setCurrent(view.path());
        Dialogs dialogs;
        dialogs.whenShown("UserLoginDlg", [](QDialog &login) { User(login).click("Log_Out"); });
        QCOMPARE(runTarvex(), 1);
        QCOMPARE(dialogs.takeBoxes(), QStringList(QString("შეცდომა: ") + runningUnknown));
        QCOMPARE(booth.sql("select * from WorkDays"), QStringList());
    }
#endif

#ifdef Q_OS_WIN
    void aTarvexOnANetworkDriveIsRefused()
    {
        if (!QFileInfo("N:/").isDir())
            QSKIP("There is no network drive N:, which the tests' Wine maps");
        const Booth booth;
        booth.loseDatabase();
        writeFile("N:/ჯიხური/database.sqlite", readFile("database.sqlite"));
        const auto goBack = qScopeGuard([&] { QDir::setCurrent(booth.path()); });
        QDir::setCurrent("N:/ჯიხური");
        Dialogs dialogs;
        dialogs.whenShown("UserLoginDlg", [](QDialog &login) { User(login).click("Log_Out"); });
        QCOMPARE(runTarvex(), 1);
        QCOMPARE(dialogs.takeBoxes(), QStringList(QString("შეცდომა: ") + runningUnknown));
        QCOMPARE(readFile("N:/ჯიხური/database.sqlite"), readFile(booth.path("database.sqlite")));
    }
#endif

    // As after an update, which starts it while the one that began the update is still ending.
    void aTarvexThatIsStillEndingIsWaitedFor()
    {
        const Booth booth;
        const HeldDatabase ending(booth.path("database.sqlite"), 1000);
        Dialogs dialogs;
        dialogs.whenShown("UserLoginDlg", [](QDialog &login) { User(login).click("Log_Out"); });
        QCOMPARE(runTarvex(), -1);
        QCOMPARE(dialogs.takeBoxes(), QStringList());
        QCOMPARE(booth.sql("select count(*) from WorkDays"), QStringList("1"));
    }

    void aDatabaseOfAnotherVersionOffersPatchbaseAndNoLogin()
    {
        const Booth booth;
        const QString patchbase = QApplication::applicationDirPath() + "/Patchbase";
        const QString program = platform::programPath(QApplication::applicationDirPath(), "Patchbase");
        writeRecordingProgram(program);
        const auto cleanUp = qScopeGuard([&] { QFile::remove(program) && QFile::remove(patchbase + ".started"); });
        Dialogs dialogs;
        for (const char *version : {TARVEX_VERSION " ", TARVEX_VERSION ".0"}) {
            booth.set(setting::version, version);
            QCOMPARE(runTarvex(), -1);
            QCOMPARE(dialogs.takeBoxes(), QStringList(versionQuestion(version)));
        }
        QVERIFY(!QFile::exists(patchbase + ".started"));

        booth.set(setting::version, "<b>0.9");
        dialogs.answer = QMessageBox::Yes;
        QCOMPARE(runTarvex(), -1);
        QCOMPARE(dialogs.takeBoxes(), QStringList(versionQuestion("<b>0.9")));
        QTRY_COMPARE(readFile(patchbase + ".started"), "[]");
    }

    void aMissingCorruptOrUnopenableDatabaseEndsWithoutALogin()
    {
        const Booth booth;
        Dialogs dialogs;
        // Windows removes no file that is open.
        booth.loseDatabase();
        QVERIFY(QFile::remove("database.sqlite"));
        const QStringList notFound = {"შეცდომა: ბაზა ვერ მოიძებნა", versionQuestion("")};
        QCOMPARE(runTarvex(), -1);
        QCOMPARE(dialogs.takeBoxes(), notFound);
        QCOMPARE(namesIn("."), QStringList({"XLSFiles", "backup database", "gasagzavni"}));

        writeFile("database.sqlite", QByteArray(5000, 'x'));
        QCOMPARE(runTarvex(), -1);
        QCOMPARE(dialogs.takeBoxes(), QStringList(versionQuestion("")));
        QCOMPARE(readFile("database.sqlite"), QByteArray(5000, 'x'));

        QFile::remove("database.sqlite");
        QDir().mkdir("database.sqlite");
        QCOMPARE(runTarvex(), -1);
        QCOMPARE(dialogs.takeBoxes(), notFound);
    }

    // A database restored by hand, or made by TarvexSetup, after Tarvex found none: Tarvex holds no lock on it.
    void aDatabaseThatAppearsAfterTheStartIsNotUsed()
    {
        const Booth booth;
        booth.loseDatabase();
        const QByteArray database = readFile("database.sqlite");
        QVERIFY(QFile::remove("database.sqlite"));
        const OnBox restore("ბაზა ვერ მოიძებნა", [&] { writeFile("database.sqlite", database); });
        Dialogs dialogs;
        dialogs.whenShown("UserLoginDlg", [](QDialog &login) { User(login).click("Log_Out"); });
        QCOMPARE(runTarvex(), -1);
        QCOMPARE(dialogs.takeBoxes(), QStringList({"შეცდომა: ბაზა ვერ მოიძებნა", versionQuestion("")}));
        QCOMPARE(readFile("database.sqlite"), database);
    }

#ifndef Q_OS_WIN
    // A backup restored by hand while Tarvex waits for the login, by renaming a copy over the database: the copy has
    // a lock of its own, which a second desk could take. Windows replaces no file that is open.
    void aDatabaseRenamedOverTheLockedOneIsNeitherBackedUpNorWritten()
    {
        const Booth booth;
        writeFile("restored.sqlite", readFile("database.sqlite"));
        QByteArray restored;
        Dialogs dialogs;
        QTimer exitWhenShown;
        exitWhenShown.callOnTimeout([&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->windowTitle() == "Tarvex " TARVEX_VERSION) {
                    exitWhenShown.stop();
                    User(*window).trigger("actionExit");
                }
            }
        });
        exitWhenShown.start(10);
        dialogs.whenShown("UserLoginDlg", [&](QDialog &login) {
            renameOver("restored.sqlite", "database.sqlite");
            restored = readFile("database.sqlite");
            User(login).type("lineEdit_2", Booth::password);
            User(login).click("Log_In");
        });
        QCOMPARE(runTarvex(), 0);
        QCOMPARE(readFile("database.sqlite"), restored);
        QCOMPARE(namesIn("backup database"), QStringList());
        QCOMPARE(dialogs.takeBoxes(),
                 QStringList("ყურადღება: ბაზის სარეზერვო ასლი საქაღალდეში „backup database“ არ შეიქმნა. მიზეზი: "
                             "ბაზის ფაილი პროგრამის მუშაობისას სხვა ფაილით შეიცვალა. გადატვირთეთ პროგრამა."));
    }
#endif

    // Held from before the database opens until the program ends, so that no second desk starts meanwhile.
    void aLoginLeadsToTheMainWindowAndExitEndsWithZero()
    {
        const Booth booth;
        Dialogs dialogs;
        QVector<int> elsewhere;
        QTimer exitWhenShown;
        exitWhenShown.callOnTimeout([&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->windowTitle() == "Tarvex " TARVEX_VERSION) {
                    exitWhenShown.stop();
                    elsewhere << lockElsewhere(booth.path("database.sqlite"));
                    User(*window).trigger("actionExit");
                }
            }
        });
        exitWhenShown.start(10);
        dialogs.whenShown("UserLoginDlg", [&](QDialog &login) {
            elsewhere << lockElsewhere(booth.path("database.sqlite"));
            User(login).type("lineEdit_2", Booth::password);
            User(login).click("Log_In");
        });
        QCOMPARE(runTarvex(), 0);
        QCOMPARE(dialogs.takeBoxes(), QStringList());
        elsewhere << lockElsewhere(booth.path("database.sqlite"));
        QCOMPARE(elsewhere, QVector<int>({2, 2, 0}));
    }
};

TARVEX_TEST_MAIN(StartUpTest)
#include "start_up_test.moc"

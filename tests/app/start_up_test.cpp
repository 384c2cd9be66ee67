#include "app/start_up.h"
#include "platform/platform.h"
#include "res/looks.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/held_folder.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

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

    void aSecondTarvexInTheInstallationSaysSoAndEnds()
    {
        const Booth booth;
        Dialogs dialogs;
        {
            const HeldFolder running(QDir::currentPath());
            QCOMPARE(runTarvex(), 1);
            QCOMPARE(dialogs.takeBoxes(), QStringList(QString("ყურადღება: ") + alreadyRunning));
            QCOMPARE(booth.sql("select * from WorkDays"), QStringList());
        }

        // One that is still ending, as after an update, is waited for.
        const HeldFolder ending(QDir::currentPath(), 1000);
        dialogs.whenShown("UserLoginDlg", [](QDialog &login) { User(login).click("Log_Out"); });
        QCOMPARE(runTarvex(), -1);
        QCOMPARE(dialogs.takeBoxes(), QStringList());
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

    void aLoginLeadsToTheMainWindowAndExitEndsWithZero()
    {
        const Booth booth;
        Dialogs dialogs;
        QTimer exitWhenShown;
        exitWhenShown.callOnTimeout([] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->windowTitle() == "Tarvex " TARVEX_VERSION)
                    User(*window).trigger("actionExit");
            }
        });
        exitWhenShown.start(10);
        dialogs.whenShown("UserLoginDlg", [](QDialog &login) {
            User(login).type("lineEdit_2", Booth::password);
            User(login).click("Log_In");
        });
        QCOMPARE(runTarvex(), 0);
    }
};

TARVEX_TEST_MAIN(StartUpTest)
#include "start_up_test.moc"

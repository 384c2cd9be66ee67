#include "app/login_dialog.h"
#include "core/passwords.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QLineEdit>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <functional>

const QString notMade = "ყურადღება: ბაზის სარეზერვო ასლი საქაღალდეში „backup database“ არ შეიქმნა. მიზეზი: ";

// One box, which gives the system's reason: on Linux that of `error`, and on Windows, whose words depend on its
// language, some reason all the same.
bool toldOnce(const QStringList &boxes, [[maybe_unused]] int error)
{
    const QString reason = boxes.value(0).mid(notMade.size());
    qInfo().noquote() << boxes;
#ifdef Q_OS_WIN
    return boxes.size() == 1 && boxes[0].startsWith(notMade) && !reason.isEmpty() && reason != "Unknown error";
#else
    return boxes.size() == 1 && boxes[0].startsWith(notMade) && reason == std::strerror(error);
#endif
}

class LoginTest : public QObject
{
    Q_OBJECT

    static bool logsIn(const QString &name, const QString &password)
    {
        UserLoginDlg dialog;
        const User user(dialog);
        user.type("faf_2", name);
        user.type("lineEdit_2", password);
        user.press("lineEdit_2", Qt::Key_Return);
        return dialog.result() == QDialog::Accepted;
    }

private slots:
    void aWrongPasswordLeavesTheDialogOpen()
    {
        const Booth booth;
        Dialogs dialogs;
        UserLoginDlg dialog;
        const User user(dialog);
        user.type("lineEdit_2", "wrong");
        user.photograph("login");
        user.click("Log_In");
        QCOMPARE(dialogs.takeBoxes(), QStringList("შეცდომა: მომხმარებლის სახელი ან პაროლი არასწორია"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(namesIn("backup database"), QStringList());

        QTest::mousePress(user.find("pushButton_2"), Qt::LeftButton);
        QCOMPARE(user.find<QLineEdit>("lineEdit_2")->displayText(), "wrong");
        QTest::mouseRelease(user.find("pushButton_2"), Qt::LeftButton);
        QVERIFY(user.find<QLineEdit>("lineEdit_2")->displayText() != "wrong");

        user.type("lineEdit_2", Booth::password);
        user.click("Log_In");
        QCOMPARE(dialog.result(), QDialog::Accepted);
    }

    void aPlainPasswordWorksOnceAndIsThenHashed()
    {
        const Booth booth;
        Dialogs dialogs;
        booth.sql("insert into USERS (USERNAME, PASSWORD, SEARCH) values ('NINO', 'Plain', 1)");
        booth.sql("update USERS set islast = 1 where UID = 1");
        QVERIFY(!logsIn("Nino", "plain"));
        QVERIFY(!logsIn("Nino", booth.value("select PASSWORD from USERS")));
        QVERIFY(logsIn("Nino", "Plain"));

        QCOMPARE(appState->currentUser.uid, 2);
        QVERIFY(appState->currentUser.SEARCH && !appState->currentUser.BUY_CELL);
        QVERIFY(isPasswordHash(booth.value("select PASSWORD from USERS where UID = 2")));
        QCOMPARE(booth.sql("select islast from USERS"), QStringList({"0", "1"}));
        UserLoginDlg next;
        QCOMPARE(User(next).text("faf_2"), "NINO");
        QVERIFY(logsIn("nino", "Plain"));
    }

    void namesThatDifferInLetterCaseAreTriedInTurn()
    {
        const Booth booth;
        Dialogs dialogs;
        booth.sql("insert into USERS (USERNAME, PASSWORD, islast) values ('ANA', 'upper', 1), ('ana', 'lower', 1)");
        {
            UserLoginDlg dialog;
            QCOMPARE(User(dialog).text("faf_2"), "ana");
        }
        // Only the mark that the list showed moves.
        QVERIFY(logsIn(Booth::cashier, Booth::password));
        QCOMPARE(booth.sql("select islast from USERS"), QStringList({"1", "1", "0"}));

        const std::pair<const char *, int> cases[] = {{"lower", 3}, {"upper", 2}};
        for (const auto &[password, uid] : cases) {
            QVERIFY2(logsIn("Ana", password), password);
            QCOMPARE(appState->currentUser.uid, uid);
            QCOMPARE(appState->currentUser.userName, "ANA");
        }
        QCOMPARE(dialogs.takeBoxes(), QStringList());
    }

    void theFirstLoginOfADayMakesItsBackupAndThreeAreKept()
    {
        const Booth booth;
        for (const char *name :
             {"31.12.2023.sqlite", "28.02.2024.SQLITE", "29.02.2024.sqlite", "01.03.2024.sqlite", "-mine.sqlite"})
            writeFile(QString("backup database/database") + name, "older");
        // A copy would keep the mode of its source: the backup is restricted whatever the database allows.
        shareWithEveryone("database.sqlite");
        const QByteArray atFirstLogin = readFile("database.sqlite");
        QVERIFY(logsIn(Booth::cashier, Booth::password));
        booth.addOperation("2024-03-15T11:00:00.000", OperationKind::CashIn, {{currency::GEL, 1}});
        QVERIFY(logsIn(Booth::cashier, Booth::password));

        QCOMPARE(namesIn("backup database"), QStringList({"database-mine.sqlite", "database01.03.2024.sqlite",
                                                          "database15.03.2024.sqlite", "database29.02.2024.sqlite"}));
        QCOMPARE(readFile("backup database/database15.03.2024.sqlite"), atFirstLogin);
        QVERIFY(readableByOwnerAlone("backup database/database15.03.2024.sqlite"));
    }

    void aBackupThatIsNotMadeIsToldAndTheLoginGoesOn()
    {
        const Booth booth;
        Dialogs dialogs;
        const std::tuple<const char *, std::function<void()>, int> faults[] = {
            {"no folder", [] { QDir("backup database").removeRecursively(); }, ENOENT},
            {"a file in its place", [] { writeFile("backup database", "mine"); }, ENOTDIR},
        };
        for (const auto &[fault, make, error] : faults) {
            make();
            QVERIFY2(logsIn(Booth::cashier, Booth::password), fault);
            QVERIFY2(toldOnce(dialogs.takeBoxes(), error), fault);
        }
        QCOMPARE(readFile("backup database"), "mine");
    }

    // A file system that is full, or one that keeps no owner (FAT), mounted over the folder where that is allowed:
    // the copy is not made, or made and taken away again.
    void aCopyThatCannotBeWrittenOrKeptIsTold()
    {
        const Booth booth;
        Dialogs dialogs;
        const QString folder = hostPath(QDir::current().absoluteFilePath("backup database"));
        const QString image = hostPath(QDir::current().absoluteFilePath("fat.img"));
        QVERIFY(QFileInfo("database.sqlite").size() > 16384);
        struct Fault
        {
            const char *name;
            QStringList make, mount, unmount;
            int error;
        };
        // This FAT is a user-space one, which knows no change of a file's rights at all.
        const Fault faults[] = {
            {"full", {}, {"mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", folder}, {"umount", folder}, ENOSPC},
            {"FAT",
             {"mkfs.vfat", "-C", image, "1024"},
             {"fusefat", "-o", "rw+", image, folder},
             {"fusermount", "-u", folder},
             ENOSYS},
        };
        for (const Fault &fault : faults) {
            if (!fault.make.isEmpty() && runProgram(fault.make[0], fault.make.mid(1)).exitCode != 0)
                QSKIP("No FAT file system can be made here");
            if (runProgram(fault.mount[0], fault.mount.mid(1)).exitCode != 0)
                QSKIP("This file system cannot be mounted here");
            const auto unmount = qScopeGuard([&] { runProgram(fault.unmount[0], fault.unmount.mid(1)); });

            QVERIFY2(logsIn(Booth::cashier, Booth::password), fault.name);
            QVERIFY2(toldOnce(dialogs.takeBoxes(), fault.error), fault.name);
            QCOMPARE(namesIn("backup database"), QStringList());
        }
    }
};

TARVEX_TEST_MAIN(LoginTest)
#include "login_test.moc"

#include "app/main_window.h"
#include "core/clock.h"
#include "operations/cash_form.h"
#include "platform/platform.h"
#include "support/booth.h"
#include "support/desktop.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QAbstractButton>
#include <QDir>

class MainWindowTest : public QObject
{
    Q_OBJECT

    static QStringList pressableButtons(const User &user)
    {
        QStringList buttons;
        for (const char *name : {"btnConfiguration", "yidvagayidva", "kursebisshecvla", "Input_Output",
                                 "formebisgeneracia", "informaciisdzieba", "shemosavali", "TerroristButton"}) {
            if (user.canPress(name))
                buttons << name;
        }
        return buttons;
    }

private slots:
    void theHeaderShowsThePointAndTheClockTicks()
    {
        const Booth booth;
        MainWindow window;
        const User user(window);
        QCOMPARE(user.text("ObjectAdress"), Booth::pointAddress);
        QTRY_COMPARE(user.text("Time"), "10:30:00");
        user.photograph("main_window");

        Clock::set({{2024, 3, 16}, {0, 0, 1}});
        QTRY_COMPARE(user.text("Time"), "00:00:01");
        QCOMPARE(user.text("Date"), "15.03.2024");
    }

    void eachRightEnablesItsOwnButton()
    {
        const Booth booth;
        const std::pair<bool UserRecord::*, const char *> rights[] = {
            {&UserRecord::BUY_CELL, "yidvagayidva"},     {&UserRecord::CURS_CHANGE, "kursebisshecvla"},
            {&UserRecord::INPUT_OUTPUT, "Input_Output"}, {&UserRecord::REPORTING, "formebisgeneracia"},
            {&UserRecord::SEARCH, "informaciisdzieba"},  {&UserRecord::INCOME, "shemosavali"},
        };
        for (const auto &[right, button] : rights) {
            MainWindow window;
            appState->currentUser = {};
            appState->currentUser.*right = true;
            QCOMPARE(pressableButtons(User(window)), QStringList({"btnConfiguration", button, "TerroristButton"}));
        }
    }

    void eachNewDayClosesTheLastOne()
    {
        const Booth booth;
        booth.sql("insert into WorkDays (OpenDate, Closed) values ('2099-13-45', 1)");
        for (const int day : {0, 0, 3}) {
            Clock::set(Booth::opening.addDays(day));
            const MainWindow window;
        }
        QCOMPARE(booth.sql("select * from WorkDays"),
                 QStringList({"1|2099-13-45|1", "2|2024-03-15T10:30:00.000|1", "3|2024-03-18T10:30:00.000|0"}));
        QCOMPARE(appState->workDay, QDate(2024, 3, 18));
    }

    void aClockSetBackBlocksTheWork()
    {
        const Booth booth;
        booth.sql("insert into WorkDays (OpenDate) values ('2024-03-16T08:00:00.000')");
        MainWindow window;
        const User user(window);
        QCOMPARE(user.text("ErrorLine"), "16.03.2024");
        QCOMPARE(user.text("ErrorLine_2"), "15.03.2024");
        QCOMPARE(pressableButtons(user), QStringList("TerroristButton"));
        user.photograph("blocked");

        booth.sql("drop table WorkDays");
        MainWindow unreadable;
        QCOMPARE(User(unreadable).text("ErrorLine"), "");
    }

    void settingsAreSavedWholeOrNotAtAll()
    {
        Booth booth;
        Dialogs dialogs;
        appState->headerText.clear();
        MainWindow window;
        QCOMPARE(appState->headerText, "შპს ოქროს ლარი,თბილისი, ლესელიძის 12,0412-2071");
        booth.sql("delete from information where settingname = 'SMTPserver'");
        booth.failOn("update on information", "new.settingname = 'SMTPport'");
        const Settings before = appState->settings;
        dialogs.whenShown("Configuration", [&](QDialog &dialog) {
            const User user(dialog);
            user.click("termo");
            user.type("lnEmailPassword", "mail-secret");
            user.type("lnSMTPname", "mail.example");
            user.photograph("settings");
            user.click("btnAccept");
            QVERIFY(dialogs.takeBoxes().value(0).startsWith("შეცდომა: injected"));
            QVERIFY(dialog.isVisible());
            QCOMPARE(appState->settings, before);
            QCOMPARE(booth.value("select settingvalue from information where settingname = 'PrinterType'"), "0");
            booth.repair();
            user.click("btnAccept");
        });
        User(window).click("btnConfiguration");
        QCOMPARE(appState->headerText, "შპს ოქროს ლარი, თბილისი, ლესელიძის 12, 0412-2071");

        dialogs.whenShown("Configuration", [](QDialog &dialog) {
            QCOMPARE(User(dialog).text("lnEmailPassword"), "");
            User(dialog).click("btnAccept");
        });
        User(window).click("btnConfiguration");
        booth.restart();
        QCOMPARE(appState->setting("PrinterType"), "1");
        QCOMPARE(appState->setting("SMTPserver"), "mail.example");
        QCOMPARE(appState->setting("E-mailPassword"), "mail-secret");
    }

#ifndef Q_OS_WIN
    // Windows keeps the key of its stored secrets with the system, where nothing of the user's can break it.
    void aPasswordThatCannotBeProtectedIsNotSaved()
    {
        const Booth booth;
        Dialogs dialogs;
        MainWindow window;
        // A folder where the key of the stored secrets belongs: no key can be read or made.
        const QString key = QDir::homePath() + "/.config/Tarvex/secret.key";
        QFile::remove(key);
        QVERIFY(QDir().mkpath(key));
        dialogs.whenShown("Configuration", [&](QDialog &dialog) {
            const User user(dialog);
            user.click("termo");
            user.type("lnEmailPassword", "mail-secret");
            user.click("btnAccept");
            QCOMPARE(dialogs.takeBoxes(), QStringList("შეცდომა: პაროლის დაცვა ვერ მოხერხდა: პარამეტრები არ შეინახა."));
            QVERIFY(dialog.isVisible());
        });
        User(window).click("btnConfiguration");
        QVERIFY(QDir(key).removeRecursively());
        QCOMPARE(booth.sql("select settingvalue from information where settingname in ('E-mailPassword', "
                           "'PrinterType') order by settingname"),
                 QStringList({"", "0"}));
    }
#endif

    void theSettingsGoAsTypedAndOnlyBySave()
    {
        const Booth booth;
        Dialogs dialogs;
        booth.set(setting::printerType, "2");
        MainWindow window;
        const QStringList stored = booth.sql("select * from information");
        const auto edit = [](const User &user) {
            QVERIFY(!user.find<QAbstractButton>("radioButton")->isChecked());
            QVERIFY(!user.find<QAbstractButton>("termo")->isChecked());
            user.type("lnSMTPport", " 58 7x ");
            user.type("ObjectName", "edited");
        };

        const std::function<void(QDialog &)> waysOut[] = {
            [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
            [](QDialog &dialog) { User(dialog).click("btnLogout"); },
            [](QDialog &dialog) { dialog.close(); },
        };
        for (const auto &leave : waysOut) {
            dialogs.whenShown("Configuration", [&](QDialog &dialog) {
                edit(User(dialog));
                leave(dialog);
                QVERIFY(!dialog.isVisible());
            });
            User(window).click("btnConfiguration");
            QCOMPARE(booth.sql("select * from information"), stored);
            QCOMPARE(appState->setting(setting::smtpPort), "");
            QCOMPARE(appState->headerText, "შპს ოქროს ლარი,თბილისი, ლესელიძის 12,0412-2071");
        }

        dialogs.whenShown("Configuration", [&](QDialog &dialog) {
            edit(User(dialog));
            User(dialog).click("btnAccept");
        });
        User(window).click("btnConfiguration");
        QCOMPARE(booth.sql("select settingvalue from information where settingname in "
                           "('PrinterType', 'SMTPport', 'ObjectName') order by settingname"),
                 QStringList({Booth::pointName, "0", " 58 7x "}));
        QCOMPARE(appState->setting(setting::smtpPort), " 58 7x ");
        QCOMPARE(dialogs.takeBoxes(), QStringList());
    }

    // The proposed file is among the user's documents, since an update empties the installation.
    void theExportNeverReplacesAFileAndSaysSo()
    {
        const Booth booth;
        Dialogs dialogs;
        MainWindow window;
        const auto exportTo = [&](const QString &path) {
            if (path.isEmpty())
                dialogs.whenShown("QFileDialog", [](QDialog &dialog) { dialog.accept(); });
            else
                dialogs.chooseFiles({path});
            User(window).trigger("actionExport");
            return dialogs.takeBoxes();
        };
        // A copy would keep the mode of its source: the export is restricted whatever the database allows.
        shareWithEveryone("database.sqlite");
        const QString proposed = QDir::homePath() + "/Documents/Tarvex/database.sqlite";
        QCOMPARE(exportTo({}), QStringList("Tarvex: ბაზის ექსპორტი დასრულდა წარმატებით"));
        QCOMPARE(readFile(proposed), readFile("database.sqlite"));
        QVERIFY(readableByOwnerAlone(proposed));

        // No question is asked that the export would not carry out, whatever a box would be answered.
        writeFile(proposed, "mine");
        dialogs.answer = QMessageBox::Yes;
        const QString notReplaced = "ყურადღება: ამ სახელით ფაილი უკვე არსებობს. ბაზის ექსპორტი არ შესრულდა: "
                                    "არსებული ფაილი არ იცვლება, აირჩიეთ სხვა სახელი.";
        QCOMPARE(exportTo({}), QStringList(notReplaced));
        QCOMPARE(readFile(proposed), "mine");

        QCOMPARE(exportTo(QDir::homePath() + "/missing/copy.sqlite"),
                 QStringList("შეცდომა: ბაზის ექსპორტი ვერ მოხერხდა: ფაილი ვერ ჩაიწერა."));
    }

    // As a backup restored by hand while the export has the connection closed: the copy renamed over the database has
    // a lock of its own, which a second desk could take. Tarvex writes nothing to it, and says why.
    void aFilePutInThePlaceOfTheLockedDatabaseIsNeverWritten()
    {
        const Booth booth;
        platform::FileLock lock;
        QCOMPARE(lock.take(booth.path("database.sqlite")), platform::FileLock::Taken);
        addDatabase(booth.path("database.sqlite"), &lock);
        Dialogs dialogs;
        MainWindow window;
        writeFile("restored.sqlite", readFile("database.sqlite"));
        dialogs.chooseFiles({QDir::homePath() + "/copy.sqlite"});
        User(window).trigger("actionExport");
        QCOMPARE(dialogs.takeBoxes(), QStringList("Tarvex: ბაზის ექსპორტი დასრულდა წარმატებით"));
        renameOver("restored.sqlite", "database.sqlite");
        const QStringList restored = dumpOf("database.sqlite");

        INPUT_OUTPUT form;
        const User user(form);
        user.type("lineEdit_3", Booth::expensePassword);
        user.click("shemodineba");
        user.type("PriceLine", "100");
        for (const char *field : {"lnReason", "lngamcemi", "lnmimghebi", "lnpiradin"})
            user.type(field, "ნინო");
        user.click("SaveOperation");
        QCOMPARE(dumpOf("database.sqlite"), restored);
        const QString replaced = "ბაზის ფაილი პროგრამის მუშაობისას სხვა ფაილით შეიცვალა. გადატვირთეთ პროგრამა.";
        QCOMPARE(dialogs.takeBoxes(), QStringList("შეცდომა: " + replaced));
        dialogs.chooseFiles({QDir::homePath() + "/second.sqlite"});
        User(window).trigger("actionExport");
        QCOMPARE(dialogs.takeBoxes(), QStringList("შეცდომა: ბაზის ექსპორტი ვერ მოხერხდა: ფაილი ვერ ჩაიწერა."));
        QVERIFY(!QFileInfo::exists(QDir::homePath() + "/second.sqlite"));
    }

    void theExportRefusesTheInstallationHoweverItIsSpelt()
    {
        const Booth booth;
        Dialogs dialogs;
        MainWindow window;
        QStringList refused = {booth.path("copy.sqlite"), booth.path("database.sqlite"),
                               booth.path("XLSFiles/copy.sqlite"), booth.path("XLSFiles/../gasagzavni/copy.sqlite")};
#ifdef Q_OS_WIN
        const QString spelt = QFileInfo(booth.path()).path() + '/' + shortNameOf(booth.path());
        QVERIFY(spelt != booth.path());
        refused << spelt + "/copy.sqlite" << booth.path().toUpper() + "/XLSFILES/copy.sqlite";
#else
        QVERIFY(QFile::link(booth.path(), QDir::homePath() + "/booth"));
        refused << QDir::homePath() + "/booth/XLSFiles/copy.sqlite";
#endif
        const QStringList refusal("ყურადღება: ბაზის ექსპორტი არ შესრულდა: პროგრამის საქაღალდეს განახლება "
                                  "ასუფთავებს, ამიტომ ასლი მასში არ ინახება. აირჩიეთ სხვა საქაღალდე, მაგალითად "
                                  "„დოკუმენტები“.");
        const QByteArray database = readFile("database.sqlite");
        for (const QString &path : refused) {
            dialogs.chooseFiles({path});
            User(window).trigger("actionExport");
            const QStringList boxes = dialogs.takeBoxes();
            QVERIFY2(boxes == refusal, qUtf8Printable(path + ": " + boxes.join(", ")));
        }
        QCOMPARE(namesIn("XLSFiles") + namesIn("gasagzavni"), QStringList());
        QCOMPARE(readFile("database.sqlite"), database);
        QVERIFY(!QFileInfo::exists("copy.sqlite"));

        // A folder beside it whose name begins with the installation's is another.
        QVERIFY(QDir().mkpath(booth.path() + " copies"));
        dialogs.chooseFiles({booth.path() + " copies/copy.sqlite"});
        User(window).trigger("actionExport");
        QCOMPARE(dialogs.takeBoxes(), QStringList("Tarvex: ბაზის ექსპორტი დასრულდა წარმატებით"));
    }

    void helpOpensOnlyWithAWebHost()
    {
        const Booth booth;
        Desktop desktop;
        MainWindow window;
        const User user(window);
        user.trigger("action_2");
        booth.set(setting::webHost, "maker.example:8080");
        user.trigger("action_2");
        QCOMPARE(desktop.opened, {QUrl("http://maker.example:8080/help/Tarvex")});
    }
};

TARVEX_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

#include "platform/platform.h"
#include "support/installed.h"
#include "support/mail_server.h"
#include "support/maker.h"
#include "support/printout.h"
#include "support/spreadsheet.h"
#include "support/test_main.h"
#include "system/remote_cashier.h"

/// A booth's first day, with the installed programs in their own processes. Each step builds on the ones before.
class DayTest : public QObject
{
    Q_OBJECT

    const QString folder = QDir::homePath() + "/ჯიხური 1/Tarvex";
    MailServer mail;
    Maker maker;
    RemoteCashier cashier{mail.certificate.path()};
    bool goingWell = true;

    void setUp(const QStringList &arguments, const QString &answers)
    {
        const ProgramRun run =
            runProgram(platform::programPath(folder, "TarvexSetup"), arguments, answers.toUtf8() + '\n');
        QVERIFY2(run.exitCode == 0, run.errors);
    }

    void logIn()
    {
        cashier.type("lineEdit_2", "დილა");
        cashier.click("Log_In");
    }

    void openCashForm(const QString &kind)
    {
        cashier.click("Input_Output");
        cashier.type("lineEdit_3", "ხარჯი");
        cashier.click(kind);
    }

    void moveCash(const QString &kind, const QString &currency, const QString &amount)
    {
        openCashForm(kind);
        cashier.choose("ComboValuta", currency);
        cashier.type("PriceLine", amount);
        for (const char *field : {"lnReason", "lngamcemi", "lnmimghebi", "lnpiradin"})
            cashier.type(field, "ტესტი");
        cashier.click("SaveOperation");
    }

    // Tarvex answers a question only when it has finished what it was doing.
    QVector<Printout> printouts()
    {
        cashier.title();
        return Printout::takeAll();
    }

    QString onlyFileIn(const QString &subfolder, const QString &prefix) const
    {
        const QFileInfoList files = QDir(folder + '/' + subfolder).entryInfoList({prefix + '*'}, QDir::Files);
        return files.size() == 1 ? files.first().filePath() : QString();
    }

    void expectClosingBalances()
    {
        const QStringList rows = cashier.items("tableWidget");
        QCOMPARE(rows[1], "GEL|0.00|15400.00|-1515.00|13885.00|1.0000|1.0000");
        QCOMPARE(rows[3], "USD|0.00|5100.00|-2000.00|3100.00|2.6500|2.7000");
    }

private slots:
    void initTestCase()
    {
        // In this zone it is about noon, so the day cannot end under the test.
        qputenv("TZ", "NOON" + QByteArray::number(QDateTime::currentDateTimeUtc().time().hour() - 12));
        installAsBooth(folder);
        setUp({"init", folder}, "ოქროს ლარი\nთბილისი\n0412\n04.02.2021\nნინო\nდილა\nხარჯი");
        setUp({"set", folder, "RegulatorMailbox"}, "reports@regulator.example");
        setUp({"set", folder, "WebHost"}, maker.host());
        setUp({"set", folder, "UpdatePublicKey"}, maker.publicKey());
    }

    void init()
    {
        if (!goingWell)
            QSKIP("An earlier step has failed");
    }

    void cleanup() { goingWell = goingWell && !QTest::currentTestFailed(); }

    void loginAndRates()
    {
        QVERIFY(cashier.start(folder));
        logIn();
        QCOMPARE(cashier.text("ObjectName"), "ოქროს ლარი");
        QVERIFY(!onlyFileIn("backup database", "database").isEmpty());

        cashier.click("kursebisshecvla");
        cashier.editCell("tableWidget", 3, 5, "2,65");
        cashier.editCell("tableWidget", 3, 6, "2.7");
        cashier.click("DamaxsovrebaButton");
    }

    void operations()
    {
        moveCash("shemodineba", "GEL", "10000");
        moveCash("shemodineba", "USD", "5000");

        cashier.click("yidvagayidva");
        cashier.choose("comboBox1", "USD");
        cashier.type("PriceLine1", "100");
        cashier.click("Complate");

        cashier.click("yidvagayidva");
        cashier.click("checkBox");
        cashier.choose("comboBox2", "USD");
        cashier.type("PriceLine2", "2000");
        for (const char *field : {"IndividualName", "FamilyName", "Adress", "DocumentID", "PersonIdNumber"})
            cashier.type(field, "ბანკი 7");
        cashier.click("Complate");

        openCashForm("xarji");
        cashier.type("PriceLine", "1000");
        cashier.click("SaveOperation");
        moveCash("gadineba", "GEL", "250");

        expectClosingBalances();
        const QVector<Printout> receipts = printouts();
        QCOMPARE(receipts.size(), 6);
        QCOMPARE(receipts[2].at(810, 830, 1024, 1069), "100 2.6500 265.00");
        QCOMPARE(receipts[4].at(1560, 920, 1899, 979), "200.00");
    }

    void duplicateAndIncome()
    {
        cashier.click("informaciisdzieba");
        cashier.choose("BankList", "4");
        cashier.click("OrderDoubleButton");
        QCOMPARE(printouts().value(0).at(810, 830, 1024, 1069), "5400 2.7 2000");

        cashier.click("shemosavali");
        cashier.click("pushButton");
        cashier.click("Qvitari");
        QCOMPARE(cashier.text("Total_Mogeba_"), "-990.48");
        QCOMPARE(printouts().value(0).at(200, 890, 1399, 939), "შემოსავალი: 9.52 ლარი");
    }

    void operationsListAndMonthlyReport()
    {
        const QString saved = "Tarvex: ფაილის შენახვა წარმატებით დასრულდა";
        cashier.click("formebisgeneracia");
        cashier.click("pushButton");
        cashier.click("btnSave");
        QCOMPARE(cashier.box(), saved);
        cashier.click("pushButton");
        QCOMPARE(Spreadsheet(onlyFileIn("XLSFiles", "Krebuli")).at("D7 I14 I23"), "6|15400|1515");

        cashier.click("pushButton_2");
        cashier.click("btnSave");
        QCOMPARE(cashier.box(), saved);
        cashier.click("pushButton");
        QCOMPARE(Spreadsheet(onlyFileIn("XLSFiles", "Yoveltviuri")).at("D39 D40"), "13885.00|3100.00");
        QCOMPARE(printouts().value(0).at(725, 2070, 1549, 2179), "13885.00 3100.00");
    }

    void quarterlyReportByMail()
    {
        cashier.click("btnConfiguration");
        cashier.type("lnEmail", MailServer::account);
        cashier.type("lnEmailPassword", MailServer::password);
        cashier.type("lnSMTPname", MailServer::host);
        cashier.type("lnSMTPport", QString::number(mail.port()));
        cashier.click("btnAccept");

        const int month = cashier.text("Date").section('.', 1, 1).toInt();
        cashier.type("lineEdit", "599123456");
        cashier.choose("kvcombo", cashier.items("kvcombo").value((month - 1) / 3));
        cashier.click("pushButton_3");
        QCOMPARE(cashier.box(), "შეტყობინება: ფაილის შენახვა წარმატებით დასრულდა.");
        cashier.click("btnSend");
        QCOMPARE(cashier.box(), "Tarvex E-mail Service: ფაილის გაგზავნა წარმატებით დასრულდა!\n\n");

        const QString workbook = onlyFileIn("gasagzavni", "0412_");
        QCOMPARE(Spreadsheet(workbook).at("D42 D43 D45 D46"), "200.00|250.00|13885|3100");
        QCOMPARE(mail.received().value(0).attachments, {readFile(workbook)});
    }

    void update()
    {
        QCOMPARE(cashier.updateToNextVersion(maker), 0);
        logIn();
        QCOMPARE(cashier.title(), "Tarvex " NEXT_VERSION);
        cashier.trigger("actionAbout");
        QCOMPARE(cashier.text("lblVersion"), "ვერსია:  " NEXT_VERSION);
        cashier.click("btnLogOut");
        expectClosingBalances();
        QCOMPARE(namesIn(folder + "/XLSFiles").size(), 2);
        cashier.trigger("actionExit");
        cashier.awaitEnd();
    }

    void restart()
    {
        // A file where the backups go: the day's copy cannot be made, and the cashier is told at the login.
        QVERIFY(QDir(folder + "/backup database").removeRecursively());
        writeFile(folder + "/backup database", "");
        QVERIFY(cashier.start(folder));
        logIn();
        const QString box = cashier.box();
        QVERIFY2(box.startsWith("ყურადღება: ბაზის სარეზერვო ასლი საქაღალდეში „backup database“ არ შეიქმნა. მიზეზი: "),
                 qPrintable(box));
        expectClosingBalances();
        cashier.click("yidvagayidva");
        QCOMPARE(cashier.text("Qvitari"), "7");
        cashier.trigger("actionExit");
        QCOMPARE(cashier.exitCode(), 0);
    }
};

TARVEX_TEST_MAIN(DayTest)
#include "day_test.moc"

#include "core/clock.h"
#include "core/money.h"
#include "reporting/period_sums.h"
#include "reporting/reports_screen.h"
#include "support/booth.h"
#include "support/desktop.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/mail_server.h"
#include "support/printout.h"
#include "support/spreadsheet.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QDateTimeEdit>
#include <QRandomGenerator>

using namespace currency;

namespace {

// The last quarter of 2023, with an operation on either side of both its ends.
struct BoothWithAQuarter : Booth
{
    BoothWithAQuarter()
    {
        const char *december = "2023-12-05T11:22:33.000";
        const int customer = addCustomer({"ბანკი", "204", "=1+1", "გორი", "A1", "0101", "იუსტიცია"});
        setRates(USD, 2.65, 2.7);
        addOperation("2023-09-30T23:59:59.999", OperationKind::CashIn, {{GEL, 1000000}});
        addOperation("2023-10-01T00:00:00.000", OperationKind::CashIn, {{USD, 500}});
        addOperation(december, OperationKind::PersonExchange, {{USD, 100.5}, {GEL, -266.33}}, {customer});
        addOperation(december, OperationKind::InstitutionExchange, {{GEL, 540}, {USD, -200}}, {customer});
        const std::pair<int, double> expenses[] = {{1, 100.03}, {1, 100.03}, {2, 7}, {3, 300}, {4, 40},
                                                   {10, 1},     {5, 50},     {7, 2}, {8, 4},   {9, 90}};
        for (const auto &[kind, amount] : expenses)
            addOperation(december, OperationKind::Expense, {{GEL, -amount}}, {0, ExpenseKind(kind), "ხარჯები - რამე"});
        addOperation(december, OperationKind::Expense, {{USD, -3}}, {0, ExpenseKind::Rent});
        addOperation(december, OperationKind::CashOut, {{USD, -20}});
        addOperation(december, OperationKind::CashOut, {{GEL, -600}}, {0, ExpenseKind::AdditionalCashOut});
        addOperation("2023-12-31T23:59:59.500", OperationKind::CashOut, {{GEL, -5000}});
        addOperation("2024-01-01T00:00:00.000", OperationKind::CashIn, {{GEL, 77}});
        set(setting::regulatorMailbox, "reports@regulator.example");
        restart();
    }
};

struct Desk
{
    BoothWithAQuarter booth;
    Dialogs dialogs;
    Desktop desktop;
    FormGenerate screen;
    User user{screen};

    void searchDecember(const std::function<void(const User &)> &work)
    {
        user.type("lnYear", "2023");
        user.choose("comboBox", "12 - დეკემბერი");
        dialogs.whenShown("ShowPrintPreview", [work](QDialog &preview) { work(User(preview)); });
        user.click("pushButton_2");
    }

    QString saveLastQuarter(const QString &year = "2023")
    {
        user.type("lineEdit", "599123456");
        user.choose("kvcombo", "IV");
        user.type("kvline", year);
        user.click("pushButton_3");
        return dialogs.takeBoxes().join('\n');
    }
};

const QString monthlyFile = "XLSFiles/YoveltviuriAngarishgeba15032024.xlsx";
const QString annexFile = "gasagzavni/0412-2071_15032024_IV.xlsx";

} // namespace

class ReportsTest : public QObject
{
    Q_OBJECT

    static void addRandomOperations(const Booth &booth)
    {
        QRandomGenerator random(7);
        const auto amount = [&] { return random.bounded(1, 100000000) / 100.0; };
        Transaction transaction(appState->database);
        for (int i = 0; i < 2000; ++i) {
            const QDateTime monthEnd = QDate(2023, 7, 1).addMonths(random.bounded(12)).startOfDay();
            const QString moment = monthEnd.addMSecs(random.bounded(-2, 2)).toString(Qt::ISODateWithMs);
            const auto kind = OperationKind(i % 5 + 1);
            const int number = byNumber.at(i / 5 % 8);
            const auto expense = ExpenseKind(kind == OperationKind::Expense   ? random.bounded(1, 20)
                                             : kind == OperationKind::CashOut ? 20 * random.bounded(2)
                                                                              : 0);
            if (isExchange(kind))
                booth.addOperation(moment, kind, {{i % 3 ? number : GEL, amount()}, {i % 3 ? GEL : number, -amount()}});
            else
                booth.addOperation(moment, kind, {{number, (kind == OperationKind::CashIn ? 1 : -1) * amount()}},
                                   {0, expense});
        }
        QVERIFY(transaction.commit());
    }

private slots:
    void everyEndBalanceIsTheLedgersAndTheNextPeriodsStart()
    {
        const Booth booth;
        addRandomOperations(booth);
        for (QDate first(2023, 7, 1); first < QDate(2024, 7, 1); first = first.addMonths(1)) {
            const QDate next = first.addMonths(1);
            const PeriodSums month = *periodSums(*appState, first, 1);
            const PeriodSums following = *periodSums(*appState, next, 1);
            const AnnexFigures quarter = *annexFiguresOf(*appState, first.year(), (first.month() - 1) / 3);
            for (const int number : byNumber) {
                const QString cents =
                    booth
                        .sql("select sum(cast(round(Amount * 100) as integer)) from Cash, Operations o "
                             "where o.UID = OperationsUID and Cash.ValutaUID = :n and OperationDate < :d",
                             {{":n", number}, {":d", next}})
                        .value(0);
                const QString ledger = money::fixed(cents.toDouble() / 100);
                QCOMPARE(money::fixed(month.endBalance(code(number))), ledger);
                QCOMPARE(money::fixed(following.startBalances[code(number)]), ledger);
                if (first.month() % 3 == 0)
                    QCOMPARE(money::fixed(quarter.endBalance(code(number))), ledger);
            }
        }
    }

    void theOperationsOfAPeriodAreListedAndKept()
    {
        Desk desk;
        desk.user.find<QDateTimeEdit>("dateTimeEdit")->setDate({2023, 10, 1});
        desk.user.find<QDateTimeEdit>("dateTimeEdit_2")->setDate({2023, 12, 31});
        desk.dialogs.whenShown("ShowOperations", [&](QDialog &dialog) {
            const User user(dialog);
            QCOMPARE(user.items("tableWidget").size(), 17);
            QCOMPARE(user.items("tableWidget").first(),
                     "31/12/2023|23:59:59|0412-2071|18||||0.00|GEL|5000.00|1.0000|||||");
            QCOMPARE(user.items("tableWidget_2").first(), "ყიდვა|0.00|540.00|0.00|600.50|0.00|0.00|0.00|0.00");
            QVERIFY(!user.sees("btnOpen"));
            Clock::set(Booth::opening.addDays(1));
            user.click("btnSave");
            user.click("btnOpen");
            user.photograph("operations");
        });
        desk.user.click("pushButton");

        const QString path = desk.booth.path("XLSFiles/KrebuliOperaciebze15032024.xlsx");
        QCOMPARE(desk.dialogs.takeBoxes(), QStringList("Tarvex: ფაილის შენახვა წარმატებით დასრულდა"));
        QCOMPARE(desk.desktop.opened, {QUrl::fromLocalFile(path)});
        const Spreadsheet sheet(path);
        QCOMPARE(sheet.at("A3 B3 C3 D3 E3 F3 G3 H3 I3 J3 K3 L3 M3 N3 O3 P3"),
                 "2023-12-05|11:22:33|0412-2071|3|=1+1|A1|USD|100.5|GEL|266.33|2.65|0101|იუსტიცია|გორი|ბანკი|204");
        QCOMPARE(sheet.at("G2 H2 I2 J2 K4 E5 G5 H5"), "USD|500||0|2.7|ხარჯები - რამე||0");
        QCOMPARE(sheet.at("E23 G27 I27 E33 G33 G36 I36"), "ყიდვა|USD|600.5|გაყიდვა|EUR|USD|223");
        QCOMPARE(sheet.look("A1"), "text 11pt center wrapped border FFFFFF");
        QCOMPARE(sheet.look("A3"), "date 11pt center yyyy-mm-dd");
        QCOMPARE(sheet.look("E3"), "text 11pt center");
        QCOMPARE(sheet.look("J3"), "number 11pt right border 0.0000");
        QCOMPARE(sheet.look("I27"), "number 11pt right border 0.0000");
        QCOMPARE(sheet.size("E"), 40.0);
    }

    void theMonthlyReportNamesItsPeriodInWorkbookAndOnPaper()
    {
        Desk desk;
        desk.searchDecember([](const User &user) {
            user.click("btnSave");
            user.photograph("monthly_preview");
            user.click("pushButton");
        });
        const Spreadsheet sheet(monthlyFile);
        QCOMPARE(sheet.at("E6 J6 A52"), "12|2023|ოპერაციის განხორციელების თარიღი:    15/03/2024");
        QCOMPARE(sheet.at("D12 D21 D30 I30 D39"), "1000000.00|540.00|266.33|6294.06|993979.61");
        QCOMPARE(sheet.at("A40 B40 D13 D22 I22 D31 I31 D40 I40"),
                 "4.2|აშშ დოლარი|500.00|100.50|0.00|200.00|23.00|377.50|0.00");
        QCOMPARE(sheet.look("D39"), "text 8pt right border");
        QCOMPARE(sheet.look("B20"), "text 10pt bold center border");
        QVERIFY(sheet.isMerged("D46:H46") && sheet.isMerged("I11:J11"));
        QCOMPARE(sheet.size("52"), 12.5);

        const Printout page = Printout::take();
        page.photograph("monthly_report");
        QCOMPARE(page.at(875, 250, 1149, 304) + '/' + page.at(1750, 250, 1899, 304), "12/2023");
        QCOMPARE(page.at(725, 2070, 1549, 2179), "993979.61 377.50");
        QVERIFY(page.at(200, 2575, 1799, 2615).startsWith("სახსრების"));
    }

    void onlyTheSaveButtonTouchesAKeptWorkbook()
    {
        Desk desk;
        desk.searchDecember([](const User &) {});
        QCOMPARE(namesIn("XLSFiles"), QStringList());
        writeFile(monthlyFile, "kept earlier");
        desk.searchDecember([](const User &) {});
        QCOMPARE(readFile(monthlyFile), "kept earlier");

        QDir("XLSFiles").removeRecursively();
        desk.searchDecember([](const User &user) {
            user.click("btnSave");
            QVERIFY(!user.sees("btnOpen"));
        });
        QCOMPARE(desk.dialogs.takeBoxes(), QStringList("შეცდომა: ფაილის შენახვა ვერ მოხერხდა"));
    }

    void theQuarterlyReportAccountsForEveryOutflow()
    {
        Desk desk;
        desk.user.type("lineEdit", "59912");
        QVERIFY(!desk.user.sees("kvcombo"));
        QCOMPARE(desk.saveLastQuarter(), "შეტყობინება: ფაილის შენახვა წარმატებით დასრულდა.");
        desk.user.photograph("reports");

        const Spreadsheet sheet(annexFile);
        QCOMPARE(sheet.at("D6 J6 D7 J7"), "01.10 - 31.12|2023|15/03/2024|599123456");
        QCOMPARE(sheet.at("D12 D21 I22 D30 D31"), "1000000.00|540.00|500.00|426.37|200.00");
        QCOMPARE(sheet.at("D39 D40 D41 D42 D43"), "300.00|41.00|56.00|47.02|5690.00");
        QCOMPARE(sheet.at("D45 D46 A52"), "993979.61|377.5|5.8");
        QCOMPARE(sheet.look("D45"), "number 8pt right border");
        QCOMPARE(sheet.look("B39"), "text 8pt left shrunk border");
        QCOMPARE(sheet.look("I39"), "11pt A0A0A4");
        QCOMPARE(sheet.size("56"), 6.0);

        desk.user.type("kvline", "1999");
        desk.user.click("pushButton_8");
        const Printout page = Printout::take();
        page.photograph("annex_report");
        QCOMPARE(page.at(1640, 285, 1899, 329), "2023");
        QCOMPARE(page.at(865, 1685, 1414, 1909), "300.00 41.00 56.00 47.02 5690.00");
        QCOMPARE(page.at(865, 1955, 1414, 2044), "993979.61 377.50");

        desk.user.choose("kvcombo", "I");
        QVERIFY(!desk.user.sees("btnSend") && !desk.user.sees("pushButton_8"));
    }

    void aRegistrationNumberCannotChangeThePath()
    {
        Desk desk;
        desk.booth.set(setting::licenseNumber, "../07:1");
        desk.saveLastQuarter();
        desk.user.click("pushButton_7");
        const QString path = desk.booth.path("gasagzavni/.._07_1_15032024_IV.xlsx");
        QCOMPARE(desk.desktop.opened, {QUrl::fromLocalFile(path)});
        QVERIFY(Spreadsheet(path).at("B5").endsWith(" ../07:1"));
    }

    void aBadYearOrAFailedQueryMakesNoReport()
    {
        Desk desk;
        const QString badYear = "შეცდომა: მიუთითეთ სწორი წელი.";
        for (const char *year : {"", "20x3", "23", "99999"}) {
            QCOMPARE(desk.saveLastQuarter(year), badYear);
            desk.user.type("lnYear", year);
            desk.user.click("pushButton_2");
            QCOMPARE(desk.dialogs.takeBoxes(), QStringList(badYear));
        }

        desk.booth.sql("drop table Cash");
        desk.user.type("lnYear", "2023");
        desk.user.click("pushButton");
        desk.user.click("pushButton_2");
        QCOMPARE(desk.saveLastQuarter().count("შეცდომა: no such table"), 3);
        QVERIFY(!desk.user.canPress("pushButton_8"));
        QCOMPARE(namesIn("XLSFiles") + namesIn("gasagzavni"), QStringList());
    }

    void onlyTheWorkbookOfTheLastSaveIsMailed()
    {
        Desk desk;
        const MailServer server;
        const auto send = [&] {
            desk.user.click("btnSend");
            return desk.dialogs.waitForBoxes().join("");
        };
        desk.saveLastQuarter();
        QVERIFY(send().startsWith("Tarvex: თქვენ არ გაქვთ შევსებული შესაბამისი პარამეტრები."));
        desk.booth.set(setting::email, MailServer::account);
        desk.booth.set(setting::emailPassword, MailServer::password);
        desk.booth.set(setting::smtpServer, MailServer::host);
        desk.booth.set(setting::smtpPort, QString::number(server.port()));

        QCOMPARE(send(), "Tarvex E-mail Service: ფაილის გაგზავნა წარმატებით დასრულდა!\n\n");
        const ReceivedMail mail = server.received().value(0);
        QCOMPARE(mail.recipients, QStringList("reports@regulator.example"));
        QCOMPARE(mail.subject, "კვარტალური ანგარიშგება");
        QCOMPARE(mail.attachments, {readFile(annexFile)});
        QFile::remove(annexFile);
        QCOMPARE(send(), "Tarvex E-mail Service: ფაილის გაგზავნა ვერ მოხერხდა.");

        desk.saveLastQuarter("no year");
        QCOMPARE(send(), "Tarvex E-mail Service: ფაილის გაგზავნა ვერ მოხერხდა.");
        QDir("gasagzavni").removeRecursively();
        QCOMPARE(desk.saveLastQuarter(), "შეტყობინება: ფაილის შენახვა ვერ მოხერხდა");
        QCOMPARE(send(), "Tarvex E-mail Service: ფაილის გაგზავნა ვერ მოხერხდა.");
        QCOMPARE(server.received().size(), 1);
    }
};

TARVEX_TEST_MAIN(ReportsTest)
#include "reports_test.moc"

#include "printing/printers.h"
#include "support/booth.h"
#include "support/files.h"
#include "support/printout.h"
#include "support/test_main.h"

#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>

class DocumentsTest : public QObject
{
    Q_OBJECT

    using Cells = std::initializer_list<std::pair<Box, QString>>;

    static constexpr double largest = 999999999999.99;
    static constexpr char largestText[] = "999999999999.99";
    static constexpr char moment[] = "15/03/2024 - 10:30:00";

    static Printout expect(const QString &name, const QSize &millimetres, int pages, Cells cells)
    {
        const Printout printout = Printout::take();
        printout.photograph(name);
        const auto compare = [&](const auto &actual, const auto &expected) {
            QTest::qCompare(actual, expected, qPrintable(name), "expected", __FILE__, __LINE__);
        };
        compare(printout.millimetres, millimetres);
        compare(printout.pages, pages);
        for (const auto &[box, text] : cells)
            compare(printout.at(box.x1, box.y1, box.x2, box.y2), text);
        return printout;
    }

    static Printout expectA4(const QString &name, Cells cells) { return expect(name, {210, 297}, 1, cells); }

    static ExchangeReceipt exchange()
    {
        const Identity customer = {"მიკროსაფინანსო ორგანიზაცია იმედი+",
                                   "204567890",
                                   "გიორგი ბერიძე",
                                   "ქუთაისი, წერეთლის 5",
                                   "14AB12345",
                                   "01024056789",
                                   "იუსტიციის სამინისტრო 02.05.2019"};
        return {customer, appState->headerText, "1234567",  "USD",    largestText, "GEL",
                "265.00", "15/03/2024",         "10:30:00", "2.6500", false,       ""};
    }

    static CashReceipt cashIn()
    {
        return {{"0412-2071", "57", "შემოსავალი", moment, "შემოდინება - საბრუნავი თანხა", "EUR", largestText, "", ""},
                "ნინო კაპანაძე",
                "დავით ლომიძე",
                "01011012345",
                true};
    }

private slots:
    void exchangeReceiptOnA4()
    {
        const Booth booth;
        PrintA4(*appState).printExchangeReceipt(exchange());
        expectA4("a4_exchange", {{{0, 0, 2100, 165}, ""},
                                 {{780, 280, 1024, 339}, "1234567"},
                                 {{530, 375, 1024, 419}, "დი+"},
                                 {{430, 485, 1024, 579}, "გიორგი ბერიძე"},
                                 {{710, 630, 1024, 679}, "14AB12345"},
                                 {{710, 680, 1024, 729}, "01024056789"},
                                 {{610, 830, 709, 924}, "USD"},
                                 {{810, 830, 1024, 924}, largestText},
                                 {{810, 925, 1024, 974}, "2.6500"},
                                 {{810, 975, 1024, 1069}, "265.00"},
                                 {{1770, 975, 1984, 1069}, "265.00"}});

        ExchangeReceipt duplicate = exchange();
        duplicate.singleCopy = true;
        duplicate.reprintDate = "20/03/2024";
        PrintA4(*appState).printExchangeReceipt(duplicate);
        expectA4("a4_duplicate", {{{130, 100, 1030, 150}, "20/03/2024 დუბლიკატი"}, {{1060, 0, 2100, 2970}, ""}});

        duplicate.singleCopy = false;
        PrintA4(*appState).printExchangeReceipt(duplicate);
        expectA4("a4_duplicate_person",
                 {{{130, 100, 1030, 150}, "20/03/2024 დუბლიკატი"}, {{1090, 100, 1990, 150}, "20/03/2024 დუბლიკატი"}});
    }

    void exchangeReceiptOnThermalPaper()
    {
        const Booth booth;
        PrintTermuli(*appState).printExchangeReceipt(exchange());
        expect("thermal_exchange", {80, 155}, 2,
               {{{0, 0, 800, 50}, ""},
                {{547, 146, 674, 190}, "1234567"},
                {{286, 192, 673, 281}, "მიკროსაფინანსო ორგანიზაცია იმედი+"},
                {{435, 502, 674, 546}, "01024056789"},
                {{505, 634, 674, 723}, largestText},
                {{505, 724, 674, 768}, "2.6500"},
                {{505, 768, 674, 857}, "265.00"}});

        ExchangeReceipt duplicate = exchange();
        duplicate.reprintDate = "20/03/2024";
        PrintTermuli(*appState).printExchangeReceipt(duplicate);
        expect("thermal_duplicate", {80, 155}, 1, {{{35, 0, 434, 39}, "20/03/2024- დუბლიკატი"}});

        // Unlike A4, thermal paper gives a financial institution both copies.
        ExchangeReceipt institution = exchange();
        institution.singleCopy = true;
        PrintTermuli(*appState).printExchangeReceipt(institution);
        expect("thermal_institution", {80, 155}, 2, {{{547, 146, 674, 190}, "1234567"}});
    }

    void cashReceipts()
    {
        const Booth booth;
        PrintA4(*appState).printCashReceipt(cashIn());
        expectA4("a4_cash", {{{1067, 240, 1400, 280}, "57"},
                             {{1070, 325, 1909, 364}, "ნინო კაპანაძე"},
                             {{200, 370, 1049, 409}, "შემომტანის სახელი და გვარი:"},
                             {{1070, 415, 1909, 454}, "01011012345"},
                             {{1560, 465, 1899, 504}, largestText}});

        CashReceipt cashOut = cashIn();
        cashOut.cashIn = false;
        cashOut.duplicateMark = duplicateWord;
        cashOut.markDate = "20/03/2024";
        PrintTermuli(*appState).printCashReceipt(cashOut);
        expect("thermal_cash", {170, 80}, 1,
               {{{850, 50, 1649, 89}, "დუბლიკატი 20/03/2024"},
                {{50, 410, 849, 449}, "მიმღების პირადი №:"},
                {{860, 360, 1499, 400}, "დავით ლომიძე"},
                {{1370, 450, 1649, 494}, largestText}});
    }

    void expenseReceiptsBreakThePurposeAtItsFirstSlash()
    {
        const Booth booth;
        const ExpenseReceipt receipt = {
            "0412-2071", "58",        "ხარჯები",     moment,      "ხარჯები - დაცვა / მარტი/აპრილი",
            "GEL",       largestText, duplicateWord, "20/03/2024"};
        PrintA4(*appState).printExpenseReceipt(receipt);
        expectA4("a4_expense", {{{900, 100, 1200, 139}, "20/03/2024"},
                                {{1700, 100, 1899, 139}, "დუბლიკატი"},
                                {{1070, 285, 1909, 319}, "ხარჯები - დაცვა"},
                                {{1070, 320, 1909, 360}, "მარტი/აპრილი"},
                                {{1560, 365, 1899, 404}, largestText}});
        PrintTermuli(*appState).printExpenseReceipt(receipt);
        expect("thermal_expense", {170, 80}, 1,
               {{{860, 305, 1499, 345}, "მარტი/აპრილი"}, {{1370, 350, 1649, 394}, largestText}});
    }

    void theTaxReceiptKeepsEveryDigitOfTheNumber()
    {
        const Booth booth;
        const SalaryReceipts receipts = {"0412-2071", "1234567", largestText, "200.00", moment};
        PrintA4(*appState).printSalaryReceipts(receipts);
        expectA4("a4_salary", {{{1060, 265, 1359, 314}, "1234567"},
                               {{1060, 755, 1359, 804}, "1234567.1"},
                               {{1560, 430, 1899, 489}, largestText},
                               {{1560, 920, 1899, 979}, "200.00"}});
        PrintTermuli(*appState).printSalaryReceipts(receipts);
        expect("thermal_salary", {155, 80}, 1,
               {{{785, 435, 1084, 464}, "1234567.1"},
                {{1245, 245, 1494, 279}, largestText},
                {{1245, 545, 1494, 579}, "200.00"}});
    }

    void cashOrder()
    {
        const Booth booth;
        appState->amounts[currency::GEL] = {2, "GEL", 1000, 50.5, -250, 1, 1, 2};
        appState->amounts[currency::EUR] = {1, "EUR", largest, 0, -largest, 2.9, 3.05, 1};
        appState->amounts.remove(currency::AMD);
        PrintA4(*appState).printCashOrder();
        expectA4("cash_order", {{{1400, 100, 1899, 139}, moment},
                                {{920, 310, 1209, 349}, "-250.00"},
                                {{1210, 310, 1499, 349}, "800.50"},
                                {{340, 350, 629, 389}, largestText},
                                {{920, 350, 1209, 389}, QString("-") + largestText},
                                {{1700, 350, 1899, 389}, "3.0500"},
                                {{1210, 590, 1499, 629}, "0.00"}});
    }

    void incomeCalculation()
    {
        const Booth booth;
        const IncomeCalculation calculation = {{{"USD", {"", 2.55, 100, 255, 40, largest, 0, 0}}},
                                               "01/03/2024-დან 31/03/2024-მდე",
                                               largestText,
                                               "505.00",
                                               largestText};
        PrintA4(*appState).printIncomeCalculation(calculation);
        expectA4("a4_income", {{{750, 430, 969, 479}, "0.0000"},
                               {{750, 580, 969, 629}, "2.5500"},
                               {{1430, 580, 1659, 629}, "40.00"},
                               {{1660, 580, 1899, 629}, largestText},
                               {{1200, 830, 1429, 879}, largestText},
                               {{1660, 830, 1899, 879}, "505.00"}});
        PrintTermuli(*appState).printIncomeCalculation(calculation);
        expect("thermal_income", {155, 80}, 1,
               {{{900, 390, 1099, 419}, "255.00"},
                {{1300, 390, 1499, 419}, largestText},
                {{50, 585, 549, 614}, "შემოსავალი: 999999999999.99 ლარი"}});
    }

    void monthlyReport()
    {
        const Booth booth;
        const PeriodSums sums = {{{"USD", 100}},
                                 {{"USD", 50}},
                                 {{"USD", 30}},
                                 {{"USD", 10}, {"AMD", largest}},
                                 {{"USD", 5}, {"GEL", 15.25}}};
        PrintA4(*appState).printMonthlyReport({sums, "2", "2024", "15/03/2024"});
        expectA4("monthly",
                 {{{875, 250, 1149, 304}, "2"},
                  {{725, 640, 1549, 694}, "100.00"},
                  {{1550, 1465, 1899, 1519}, largestText},
                  {{1550, 1630, 1899, 1684}, "5.00"},
                  {{725, 2070, 1549, 2124}, "-15.25"},
                  {{725, 2125, 1549, 2179}, "125.00"},
                  {{200, 2455, 299, 2509}, "4.8"},
                  {{725, 2455, 1549, 2509}, largestText},
                  {{200, 2575, 1799, 2615}, "შემოდინება ან გადინება, იგი უნდა გაიშიფროს და აღირიცხოს მე-4 სვეტში."}});
    }

    void annexReport()
    {
        const Booth booth;
        const AnnexFigures figures = {"01.10 - 31.12",
                                      "2023",
                                      {{"GEL", 1000}, {"USD", 100}},
                                      {{"GEL", 500}, {"USD", 50}},
                                      {{"GEL", 300}, {"USD", 30}},
                                      {{"GEL", 100}, {"USD", 10}, {"RUB", largest}},
                                      {{"GEL", 77}, {"USD", 5}},
                                      20,
                                      10,
                                      5,
                                      50,
                                      15};
        PrintA4(*appState).printAnnexReport({figures, "15/03/2024", "599 12 34 56"});
        expectA4("annex", {{{1640, 285, 1899, 329}, "2023"},
                           {{1415, 1010, 1899, 1054}, largestText},
                           {{865, 1685, 1414, 1729}, "20.00"},
                           {{865, 1820, 1414, 1864}, "50.00"},
                           {{865, 1955, 1414, 1999}, "1200.00"},
                           {{865, 2000, 1414, 2044}, "125.00"},
                           {{865, 2090, 1414, 2134}, largestText},
                           {{200, 2270, 299, 2314}, "5.8"}});
    }

    void anInstalledFaceKeepsItsOwnWidth()
    {
        // Booths have Sylfaen and Arial; here another installed family stands in for them.
        const QString family = "Liberation Serif";
        const QString text = "Tarvex 0123456789.00";
        QImage sheet(10, 10, QImage::Format_ARGB32);
        const auto width = [&](QFont font) {
            font.setPixelSize(28);
            QPainter painter(&sheet);
            painter.setFont(font);
            return painter.fontMetrics().horizontalAdvance(text);
        };
        const QFont screen = QGuiApplication::font();
        QFont unstretched = screen;
        unstretched.setStretch(QFont::Unstretched);
        QGuiApplication::setFont(unstretched);
        const int own = width(QFont(family));
        QGuiApplication::setFont(screen);

        QVERIFY2(width(QFont(family)) < own, "the screen font is narrow, and a font without a width takes it");
        QCOMPARE(width(installedOr(family, {})), own);
    }

    void theSettingsChooseThePrinter()
    {
        const Booth booth;
        for (const auto &[type, width] : {std::pair("0", 210), std::pair("1", 80), std::pair("", 80)}) {
            booth.set(setting::printerType, type);
            ReceiptPrinter::chosen(*appState)->printExchangeReceipt(exchange());
            QCOMPARE(Printout::take().millimetres.width(), width);
        }
        QCOMPARE(appState->setting("PrinterName"), "Microsoft Print to PDF");
        QCOMPARE(booth.value("select settingvalue from information where settingname = 'PrinterName'"), "");
    }

    void aPrinterThatDoesNotStartLeavesADebugLine()
    {
        const Booth booth;
        const QString documents = QDir::homePath() + "/Documents";
        QDir(documents).removeRecursively();
        writeFile(documents, "a file in the way");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("could not be started"));
        PrintA4(*appState).printCashOrder();
        QFile::remove(documents);

        booth.set(setting::printerName, "Unplugged");
        QTest::ignoreMessage(QtDebugMsg, "The printer \"Unplugged\" is not installed");
        PrintA4(*appState).printCashOrder();
        QVERIFY(Printout::takeAll().isEmpty());
    }
};

TARVEX_TEST_MAIN(DocumentsTest)
#include "documents_test.moc"

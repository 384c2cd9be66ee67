#include "reporting/income_screen.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/printout.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QDateTimeEdit>

using namespace currency;

class IncomeTest : public QObject
{
    Q_OBJECT

    static constexpr char noon[] = "2024-03-15T12:00:00.000";

    static QString totals(const User &user)
    {
        QStringList texts;
        for (const char *name : {"Total_Input", "Total_OutPut", "Total_Mogeba", "Total_Period", "Total_Xarji_Line",
                                 "Total_Mogeba_", "Procenti_Total"})
            texts << user.text(name);
        return texts.join(' ');
    }

private slots:
    void theDaysFiguresComeOutOnScreenAndOnPaper()
    {
        const Booth booth;
        booth.addOperation("2024-03-14T23:59:59.999", OperationKind::PersonExchange, {{USD, 7}, {GEL, -18}});
        booth.addOperation("2024-03-15T00:00:00.000", OperationKind::PersonExchange, {{USD, 100}, {GEL, -250}});
        booth.addOperation(noon, OperationKind::CashIn, {{EUR, 500}});
        booth.addOperation(noon, OperationKind::CashOut, {{USD, -200}});
        booth.addOperation(noon, OperationKind::Expense, {{GEL, -30}});
        booth.addOperation("2024-03-15T23:59:59.500", OperationKind::InstitutionExchange, {{GEL, 260}, {USD, -100}});
        booth.addOperation("2024-03-16T00:00:00.000", OperationKind::Expense, {{GEL, -1}});

        Shemosavali screen;
        const User user(screen);
        QVERIFY(!user.sees("Qvitari"));
        user.click("pushButton");
        user.click("pushButton");
        user.photograph("income");
        QCOMPARE(user.items("tableWidget").mid(1, 3),
                 QStringList({"GEL|1.0000|260.00|260.00|250.00|250.00", "RUB|0.0000|0.00|0.00|0.00|0.00",
                              "USD|2.5500|100.00|255.00|100.00|255.00"}));
        QCOMPARE(user.items("TableShemodineba").first(), "500.00");
        QCOMPARE(user.items("TableCourse").mid(1, 3),
                 QStringList({"30.00|1.0000|1.0000", "0.00|0.0000|0.0000", "200.00|2.5000|2.6000"}));
        QCOMPARE(totals(user), "515.00 505.00 10.00 10.00 -30.00 -20.00 -4.00");

        user.find<QDateTimeEdit>("dateTimeEdit")->setDate({2020, 1, 1});
        user.click("Qvitari");
        const Printout printout = Printout::take();
        printout.photograph("income_calculation");
        QCOMPARE(printout.at(800, 205, 1899, 254), "15/03/2024-დან 15/03/2024-მდე");
        QCOMPARE(printout.at(550, 580, 1899, 629), "USD 2.5500 100.00 255.00 100.00 255.00");
        QCOMPARE(printout.at(200, 890, 1399, 939), "შემოსავალი: 10.00 ლარი");
    }

    void aBrokenExchangeAddsNothingAndShiftsNothing()
    {
        const Booth booth;
        booth.addOperation(noon, OperationKind::PersonExchange, {{EUR, 11}});
        booth.addOperation(noon, OperationKind::PersonExchange, {{USD, 100}, {GEL, -250}});
        booth.addOperation(noon, OperationKind::PersonExchange, {{GEL, -13}});
        booth.addOperation(noon, OperationKind::PersonExchange, {{99, 17}, {GEL, -19}});
        booth.addOperation(noon, OperationKind::PersonExchange, {{EUR, 23}});
        booth.addOperation(noon, OperationKind::Expense, {{GEL, -5}});
        booth.addOperation(noon, OperationKind::PersonExchange, {{GEL, 260}, {USD, -100}});

        Shemosavali screen;
        const User user(screen);
        user.click("pushButton");
        QCOMPARE(totals(user), "515.00 505.00 10.00 10.00 -5.00 5.00 1.00");
    }

    void aFailingDatabaseShowsItsErrorAndNoFigures()
    {
        const std::pair<void (*)(const Booth &), const char *> faults[] = {
            {[](const Booth &booth) { booth.sql("drop table Cash"); }, "შეცდომა: no such table"},
            {[](const Booth &booth) { booth.loseDatabase(); }, "შეცდომა: unable to open"},
        };
        for (const auto &[fault, message] : faults) {
            const Booth booth;
            Dialogs dialogs;
            Shemosavali screen;
            const User user(screen);
            user.click("pushButton");
            fault(booth);
            user.click("pushButton");
            QVERIFY2(dialogs.takeBoxes().value(0).startsWith(message), message);
            QVERIFY(!user.sees("Total_Mogeba") && !user.sees("Qvitari"));
        }
    }
};

TARVEX_TEST_MAIN(IncomeTest)
#include "income_test.moc"

#include "app/main_window.h"
#include "core/clock.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/printout.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QApplication>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>

class WorkScreensTest : public QObject
{
    Q_OBJECT

    enum { EurRow = 0, GelRow = 1, UsdRow = 3, BuyColumn = 5, SellColumn = 6 };

    static QStringList rateRows(const Booth &booth)
    {
        return booth.sql("select UID, ValutaUid, RateBuy, RateSell, CloseDate from ExchangeRate "
                         "where UID > 8 or CloseDate is not null");
    }

private slots:
    void ratesAreEditedOnlyInTheirModeAndSavedOnlyByTheirButton()
    {
        const Booth booth;
        MainWindow window;
        const User user(window);
        QVERIFY(!user.editCell("tableWidget", UsdRow, BuyColumn, "1"));

        for (const char *wayOut : {"UaryofaButton", "yidvagayidva"}) {
            user.click("kursebisshecvla");
            QVERIFY(user.editCell("tableWidget", EurRow, BuyColumn, "9"));
            user.click(wayOut);
            QCOMPARE(user.items("tableWidget")[EurRow], "EUR|0.00|0.00|0.00|0.00|0.0000|0.0000");
        }

        user.click("kursebisshecvla");
        QVERIFY(!user.editCell("tableWidget", GelRow, BuyColumn, "2"));
        QVERIFY(!user.editCell("tableWidget", UsdRow, BuyColumn - 1, "2"));
        QVERIFY(user.editCell("tableWidget", UsdRow, BuyColumn, "2,65"));
        QVERIFY(user.editCell("tableWidget", UsdRow, SellColumn, "2.70019"));
        user.photograph("rates");
        user.click("DamaxsovrebaButton");

        QCOMPARE(user.items("tableWidget")[UsdRow], "USD|0.00|0.00|0.00|0.00|2.6500|2.7001");
        QCOMPARE(rateRows(booth), QStringList({"4|4|0|0|2024-03-15T10:30:00.000", "9|4|2.65|2.7001|"}));
        QCOMPARE(appState->amounts[currency::USD].exchangerateuid, 9);
        QVERIFY(!user.editCell("tableWidget", UsdRow, BuyColumn, "1"));
    }

    void ratesAreSavedForAllCurrenciesOrForNone()
    {
        Booth booth;
        Dialogs dialogs;
        Clock::set(Booth::opening.addDays(-1));
        booth.setRates(currency::USD, 2.6, 2.7);
        Clock::set(Booth::opening);
        booth.restart();
        MainWindow window;
        const User user(window);
        const auto editAndSave = [&] {
            user.click("kursebisshecvla");
            user.editCell("tableWidget", EurRow, BuyColumn, "2.9");
            user.editCell("tableWidget", UsdRow, SellColumn, "2,75");
            user.click("DamaxsovrebaButton");
        };
        const QStringList before = rateRows(booth);

        const std::function<void()> faults[] = {
            [&] { booth.failOn("insert on ExchangeRate", "new.ValutaUid = 4"); },
            [&] { booth.failOn("update on ExchangeRate", "new.ValutaUid = 4"); },
            [&] { booth.failCommits(); },
        };
        for (const auto &inject : faults) {
            inject();
            editAndSave();
            QVERIFY(dialogs.takeBoxes().value(0).startsWith("შეცდომა: "));
            QCOMPARE(rateRows(booth), before);
            QCOMPARE(user.items("tableWidget")[EurRow], "EUR|0.00|0.00|0.00|0.00|0.0000|0.0000");
            QCOMPARE(user.items("tableWidget")[UsdRow], "USD|0.00|0.00|0.00|0.00|2.6000|2.7000");
            QCOMPARE(appState->amounts[currency::USD].exchangerateuid, 9);
            booth.repair();
        }

        // Only the sell rate of USD was typed; its buy rate goes into the new row as it was.
        editAndSave();
        QCOMPARE(rateRows(booth),
                 QStringList({"1|1|0|0|2024-03-15T10:30:00.000", "4|4|0|0|2024-03-14T10:30:00.000",
                              "9|4|2.6|2.7|2024-03-15T10:30:00.000", "10|1|2.9|0|", "11|4|2.6|2.75|"}));
        QCOMPARE(appState->amounts[currency::EUR].exchangerateuid, 10);
        QCOMPARE(appState->amounts[currency::USD].exchangerateuid, 11);
    }

    void theStartTableFollowsAnOperationAndPrintsTheCashOrder()
    {
        Booth booth;
        booth.setRates(currency::USD, 2.65, 2.7);
        booth.addOperation("2024-03-01T09:00:00.000", OperationKind::CashIn, {{currency::GEL, 1000000}});
        booth.restart();
        MainWindow window;
        const User user(window);
        user.click("yidvagayidva");
        user.choose("comboBox1", "USD");
        user.type("PriceLine1", "100");
        user.click("yidvagayidva");
        user.photograph("exchange");
        user.click("Complate");
        QCOMPARE(user.items("tableWidget")[GelRow], "GEL|1000000.00|0.00|-265.00|999735.00|1.0000|1.0000");
        QVERIFY(!window.findChild<QWidget *>("Complate"));
        Printout::take();

        booth.set(setting::printerType, setting::thermalPrinter);
        QTimer::singleShot(0, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->rect().center());
        });
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, {50, 50});
        QApplication::sendEvent(user.find<QTableWidget>("tableWidget")->viewport(), &rightClick);
        QCOMPARE(Printout::take().at(1210, 310, 1499, 349), "999735.00");
    }

    void theSanctionsListTakesTheTablesPlaceUntilAnotherScreenComes()
    {
        const Booth booth;
        MainWindow window;
        const User user(window);
        user.click("TerroristButton");
        QVERIFY(!user.sees("MainWidget"));
        QCOMPARE(user.items("tableWidget").size(), appState->sanctionsList.size());
        const SanctionEntry first = appState->sanctionsList.first();
        QVERIFY(user.items("tableWidget").last().startsWith(first.firstName + '|' + first.secondName + '|'));
        user.photograph("sanctions");
        user.click("Input_Output");
        QVERIFY(user.sees("MainWidget") && user.canPress("lineEdit_3"));
        user.photograph("cash_locked");
    }

    void theTallScreensHideTheTableUntilTheyAreLeft()
    {
        const Booth booth;
        MainWindow window;
        const User user(window);
        user.click("informaciisdzieba");
        QVERIFY(!user.sees("MainWidget"));
        user.photograph("search_in_window");
        user.click("Logout");
        QVERIFY(user.sees("MainWidget"));

        user.click("shemosavali");
        user.click("pushButton");
        QVERIFY(!user.sees("MainWidget"));
        user.click("pushButton_3");
        QVERIFY(user.sees("MainWidget"));
    }

    void theSanctionsListFitsBelowTheBlockScreen()
    {
        const Booth booth;
        booth.sql("insert into WorkDays (OpenDate) values ('2024-03-16T08:00:00.000')");
        MainWindow window;
        const User user(window);
        user.click("TerroristButton");
        const QWidget *table = user.find("tableWidget");
        QVERIFY(user.canPress("ErrorLine"));
        QCOMPARE(table->visibleRegion().boundingRect(), table->rect());
    }
};

TARVEX_TEST_MAIN(WorkScreensTest)
#include "work_screens_test.moc"

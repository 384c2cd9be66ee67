#include "app/main_window.h"
#include "support/booth.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QTableWidget>

// On a display the focus leaves a cell's editor as it does at the desk, and the view may then commit its text.
class RatesOnDisplayTest : public QObject
{
    Q_OBJECT

    enum { EurRow = 0, UsdRow = 3, BalanceColumn = 4, BuyColumn = 5, SellColumn = 6 };

    static QStringList newRateRows(const Booth &booth)
    {
        return booth.sql("select ValutaUid, RateBuy, RateSell from ExchangeRate where UID > 9");
    }

    static void clickCell(QTableWidget *table, int row, int column, bool twice = false)
    {
        const QPoint centre = table->visualRect(table->model()->index(row, column)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        if (twice)
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    }

    static void leaveBy(QTableWidget *table, const QString &way)
    {
        if (way == "another rate")
            clickCell(table, EurRow, SellColumn);
        else if (way == "a balance")
            clickCell(table, EurRow, BalanceColumn);
        else if (way == "tab")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (way == "moved") // as a click does that reaches the view before the editor has lost the focus
            table->setCurrentCell(EurRow, SellColumn);
        else if (way == "enter")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // "save": the save button takes the focus from the editor itself.
        QCoreApplication::processEvents();
    }

private slots:
    void aRateIsTakenOnlyWithinItsRangeHoweverTheEditorIsLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("shown");
        for (const char *way : {"another rate", "a balance", "tab", "enter", "save", "moved"}) {
            // A key that would leave the range or add a decimal is refused; a text that is still short of a
            // rate in the range is never taken, and the cell keeps the current rate.
            const QPair<const char *, const char *> cases[] = {
                {"2,65", "2.6500"},      {"9999", "9999.0000"}, {"99999", "9999.0000"},
                {"2.00005", "2.0000"},   {"1e-5", "15.0000"},   {"9999.5", "2.6000"},
                {"9999.0001", "2.6000"}, {".", "2.6000"},       {"", "2.6000"},
            };
            for (const auto &[typed, shown] : cases)
                QTest::addRow("'%s', %s", typed, way) << typed << way << shown;
        }
    }

    void aRateIsTakenOnlyWithinItsRangeHoweverTheEditorIsLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, way);
        QFETCH(QString, shown);
        Booth booth;
        booth.setRates(currency::USD, 2.6, 2.7);
        booth.restart();
        MainWindow window;
        const User user(window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        user.click("kursebisshecvla");
        auto *table = user.find<QTableWidget>("tableWidget");

        clickCell(table, UsdRow, BuyColumn, true);
        QWidget *editor = table->indexWidget(table->model()->index(UsdRow, BuyColumn));
        QVERIFY(editor && editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, typed);
        user.photograph("rate_typed");
        leaveBy(table, way);
        user.click("DamaxsovrebaButton");

        QCOMPARE(table->item(UsdRow, BuyColumn)->text(), shown);
        const QStringList stored = {QString("4|%1|2.7").arg(shown.toDouble())};
        QCOMPARE(newRateRows(booth), shown == "2.6000" ? QStringList() : stored);
    }
};

TARVEX_TEST_MAIN_ON(RatesOnDisplayTest, Platform::VirtualX)
#include "rates_on_display_test.moc"

#include "core/ledger.h"
#include "core/money.h"
#include "support/test_main.h"

class MoneyTest : public QObject
{
    Q_OBJECT

private slots:
    void amountsAreWrittenToTheCent()
    {
        const std::pair<double, const char *> cases[] = {
            {1000000, "1000000.00"}, {0.3 - 0.1 - 0.2, "0.00"},
            {-0.004, "0.00"},        {100.5 * 2.65, "266.33"},
            {1.005, "1.01"},         {-1.005, "-1.01"},
            {1.004999, "1.00"},      {999999999999.99, "999999999999.99"},
        };
        for (const auto &[amount, text] : cases)
            QCOMPARE(money::fixed(amount), text);
        QCOMPARE(money::rate(2.65), "2.6500");
        QCOMPARE(money::plain(1000000), "1000000");
        QCOMPARE(money::plain(-12345.67), "-12345.67");
        QCOMPARE(money::plain(-0.0), "0");
    }

    void typedAmountsStayAsTypedUnlessTheyAreNoPlainDecimal()
    {
        const std::pair<const char *, const char *> cases[] = {
            {"20.5", "20.5"}, {"265.00", "265.00"}, {"1e3", "1000"}, {"2,5", "2.5"}, {"7.", "7"}, {".5", "0.5"},
        };
        for (const auto &[typed, shown] : cases)
            QCOMPARE(money::asTyped(typed), shown);
    }

    void onlyRealAmountsCanBeRecorded()
    {
        for (const char *text : {"", ".", "0", "0.004", "1e", "1e300", "1e999", "nan", "1000000000000"})
            QVERIFY2(!money::isRecordable(money::parse(text)), text);
        for (const char *text : {"0.01", "2,5", "999999999999.99"})
            QVERIFY2(money::isRecordable(money::parse(text)), text);
    }

    void aBalanceCoversExactlyWhatItShows()
    {
        QVERIFY(money::covers(0.7 + 0.1, 0.8));
        QVERIFY(!money::covers(0.7 + 0.1, 0.81));
        QVERIFY(!money::covers(100, qInf()));
        QVERIFY(!money::covers(100, qQNaN()));
    }

    void theSharesOfASalaryAddUp()
    {
        const Salary salary(100.03);
        QCOMPARE(money::fixed(salary.incomeTax), "20.01");
        QCOMPARE(money::fixed(salary.netPay), "80.02");
    }
};

TARVEX_TEST_MAIN(MoneyTest)
#include "money_test.moc"

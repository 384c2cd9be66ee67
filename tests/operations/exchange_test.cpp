#include "operations/customers.h"
#include "operations/exchange.h"
#include "support/booth.h"
#include "support/files.h"
#include "support/test_main.h"

using Fault = std::function<void(Booth &)>;
Q_DECLARE_METATYPE(Fault)

class ExchangeTest : public QObject
{
    Q_OBJECT

    static Result<RecordedExchange> buy(const Identity &customer, bool institution = false)
    {
        return recordExchange(*appState, {{"USD", 100}, {"GEL", 265}, customer, institution});
    }

    static void yieldNoRow(const QString &query)
    {
        const QString sql = "select * from (" + appState->queryCatalog.getQuery(query) + ") where 0";
        writeFile("catalog.xml",
                  ("<s><queryname>" + query + "</queryname><queryvalue>" + sql + "</queryvalue></s>").toUtf8());
        appState->queryCatalog.load("catalog.xml");
    }

    static QStringList cachedCustomers()
    {
        QStringList rows;
        for (const OldUserRecord &customer : qAsConst(appState->customers)) {
            rows << QString::number(customer.UID);
            for (const Identity::Field &field : Identity::fields)
                rows.last() += '|' + customer.*field.member;
        }
        return rows;
    }

private slots:
    void aFailureLeavesNothingBehind_data()
    {
        QTest::addColumn<Fault>("inject");
        const auto aborted = [](const char *event, const char *condition) -> Fault {
            return [=](Booth &booth) { booth.failOn(event, condition); };
        };
        QTest::newRow("customer") << aborted("insert on OldUser", "1");
        QTest::newRow("operation") << aborted("insert on Operations", "1");
        QTest::newRow("received") << aborted("insert on Cash", "new.Amount > 0");
        QTest::newRow("paid out") << aborted("insert on Cash", "new.Amount < 0");
        for (const char *lookUp : {"get last user", "get valutauid", "get lastoperation"})
            QTest::newRow(lookUp) << Fault([=](Booth &) { yieldNoRow(lookUp); });
        QTest::newRow("commit") << Fault(&Booth::failCommits);
    }

    void aFailureLeavesNothingBehind()
    {
        QFETCH(Fault, inject);
        Booth booth;
        inject(booth);

        const Identity customer = {"", "", "ანა", "", "", "0101", ""};
        QVERIFY(!buy(customer));
        QCOMPARE(
            booth.sql("select UID from OldUser union all select UID from Operations union all select UID from Cash"),
            QStringList());
        QVERIFY(appState->customers.isEmpty() && appState->operationKeys.isEmpty() && !appState->operationsChanged);
        QCOMPARE(appState->amounts[currency::USD].balance(), 0.0);

        booth.repair();
        appState->queryCatalog.load();
        QCOMPARE(buy(customer)->receiptNumber, 1);
        QCOMPARE(booth.sql("select * from Cash"), QStringList({"1|4|100|1", "2|2|-265|1"}));
    }

    void anExchangeNeverRewritesSomebodyElse()
    {
        const Booth booth;
        const std::tuple<Identity, bool, int> visits[] = {
            {{"ბანკი", "204", "გია", "ვაკე", "B1", "0101", ""}, true, 1},
            {{"", "", "გია", "საბურთალო", "B1", "0101", "იუსტიცია"}, false, 2}, // the bank's man, for himself
            {{"", "", "", "", "B2", "0101", ""}, false, 2},                     // only what is filled in is replaced
            {{"სხვა ბანკი", "", "გია", "ვაკე", "B1", "0101", ""}, true, 3},
            {{"ბანკი", "", "გია", "ისანი", "B1", "0101", ""}, true, 1},
            {{}, false, 4},
            {{"", "", "ტურისტი", "", "", "", ""}, false, 5},
            {{}, false, 4},
        };
        for (const auto &[customer, institution, uid] : visits)
            QCOMPARE(buy(customer, institution)->customer.UID, uid);

        const QStringList table = booth.sql("select * from OldUser");
        QCOMPARE(table, QStringList({"1|ბანკი||გია|ისანი|B1|0101|", "2|||გია|საბურთალო|B2|0101|იუსტიცია",
                                     "3|სხვა ბანკი||გია|ვაკე|B1|0101|", "4|||||||", "5|||ტურისტი||||"}));
        QCOMPARE(cachedCustomers(), table);
    }

    // Below the threshold too, where no name is asked for: one without a letter, such as blank Braille cells, is none.
    void aNameWithoutALetterIsNeitherStoredNorPutOverOne()
    {
        const Booth booth;
        QVERIFY(buy({"", "", "ანა", "", "", "0101", ""}));
        QVERIFY(buy({"", "", "\u2800\u2800", "", "", "0101", ""}));
        QVERIFY(buy({"", "", "\u2800", "", "", "0202", ""}));
        const QStringList table = booth.sql("select * from OldUser");
        QCOMPARE(table, QStringList({"1|||ანა|||0101|", "2||||||0202|"}));
        QCOMPARE(cachedCustomers(), table);
    }

    void aFailedCustomerUpdateKeepsTheExchangeAndTheCacheTrue()
    {
        const Booth booth;
        QVERIFY(buy({"", "", "ანა", "", "", "0101", ""}));
        booth.failOn("update on OldUser");
        QVERIFY(buy({"", "", "ანა მაისურაძე", "", "", "0101", ""}));
        QCOMPARE(booth.value("select count(*) from Cash"), "4");
        QCOMPARE(cachedCustomers(), QStringList("1|||ანა|||0101|"));
    }

    void theNameIsTheLastQuotedTextOfTheAnswer()
    {
        const std::pair<QByteArray, QString> cases[] = {
            {"{\"Result\":\"ანა ბერიძე\"}\n", "ანა ბერიძე"},
            {"ანა\"", "ანა"},
            {"nothing", ""},
            {"\"a\":\"\"", ""},
            {QByteArray("\"a\"\0\"b\"", 7), "a"},
            {"{\"Name\":\"ანა\r\nბერიძე\"}", "ანა ბერიძე"},
            {"\"\tანა\x01 \u2028\u202eბერიძე\n\"", "ანა ბერიძე"},
            // Invisible characters go, outside the basic plane too; only white space parts words.
            {"\"ნი\u200bნო \u200dგე\u00adლა\U000E0041\U000E0100შვილი\ufeff\"", "ნინო გელაშვილი"},
            {"\"\u3164ანა\x7f\u00a0\u180eბე\u2060რი\u034fძე\ufe0f\u3000\U0001D173\"", "ანა ბერიძე"},
            {"\"გია \U0001F600\"", "გია \U0001F600"},
        };
        for (const auto &[body, name] : cases)
            QCOMPARE(nameInAnswer(body), name);
    }
};

TARVEX_TEST_MAIN(ExchangeTest)
#include "exchange_test.moc"

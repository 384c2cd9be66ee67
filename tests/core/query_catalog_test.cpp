#include "support/booth.h"
#include "support/files.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace currency;

class QueryCatalogTest : public QObject
{
    Q_OBJECT

private slots:
    void everyQueryFitsTheSchema()
    {
        const Booth booth;
        int count = 0;
        auto names = QRegularExpression("<queryname>(.*)</queryname>").globalMatch(readFile(":/res/queryxml.xml"));
        for (; names.hasNext(); ++count) {
            const QString name = names.next().captured(1);
            const QString sql = appState->queryCatalog.getQuery(name).replace("%1", "> 3").replace("%2", "> 0");
            QVERIFY2(QSqlQuery().prepare(sql), qPrintable(name));
        }
        QCOMPARE(count, 38);
    }

    void laterEntriesWinAndBrokenOnesAreLeftOut()
    {
        const Booth booth;
        writeFile("catalog.xml", "<scriptpak><queryname>a</queryname><queryvalue>select 1</queryvalue>"
                                 "<queryname>a</queryname><queryvalue>select 2 where 1 &lt; 2</queryvalue>"
                                 "<queryname>none</queryname><queryvalue>select 1 where 0</queryvalue>"
                                 "<queryname>cut</queryname><queryvalue>delete from Cash");
        QueryCatalog catalog(appState->database);
        catalog.load("catalog.xml");
        QCOMPARE(*catalog.lookUp("a"), 2);
        QVERIFY(!catalog.lookUp("none"));
        QCOMPARE(catalog.getQuery("cut"), "");
        QVERIFY(!catalog.runQuery("A"));
    }

    void balancesGoByDateAndNotByRecordingOrder()
    {
        const Booth booth;
        booth.addOperation("2024-03-15T00:00:00.000", OperationKind::CashIn, {{USD, 7}});
        booth.addOperation("2024-03-14T23:59:59.999", OperationKind::CashIn, {{GEL, 1000}});
        booth.addOperation("2024-03-16T09:00:00.000", OperationKind::PersonExchange, {{USD, 100}, {GEL, -265}});
        booth.addOperation("2023-01-01T09:00:00.000", OperationKind::CashIn, {{AMD, 50.5}});
        booth.setRates(USD, 2.65, 2.7);
        const auto rows = [&](const char *name) {
            return booth.sql(appState->queryCatalog.getQuery(name), {{":value", Booth::opening.date()}});
        };

        QCOMPARE(rows("get total by date"), QStringList({"2|1000", "8|50.5"}));
        QCOMPARE(rows("get amount"),
                 QStringList({"1|EUR||||0|0|1", "2|GEL|1000||-265|1|1|2", "3|RUB||||0|0|3", "4|USD||107||2.65|2.7|9",
                              "5|GBP||||0|0|5", "6|TRY||||0|0|6", "7|AZN||||0|0|7", "8|AMD|50.5|||0|0|8"}));
    }

    void aResultThatBreaksOffIsAFailure()
    {
        const Booth booth;
        int rows = 0;
        const auto done =
            appState->execBound("select abs(-9223372036854775805 - UID) from Valuta", {}, [&](const Row &) { ++rows; });
        QCOMPARE(rows, 2);
        QVERIFY(done.error().text.contains("overflow"));
    }

    void aTransactionRollsBackUnlessCommitted()
    {
        const Booth booth;
        {
            const Transaction transaction(appState->database);
            QVERIFY(appState->execBound("delete from Valuta"));
        }
        QCOMPARE(booth.value("select count(*) from Valuta"), "8");
    }
};

TARVEX_TEST_MAIN(QueryCatalogTest)
#include "query_catalog_test.moc"

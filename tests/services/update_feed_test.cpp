#include "services/update_feed.h"
#include "support/test_main.h"

class UpdateFeedTest : public QObject
{
    Q_OBJECT

private slots:
    void eachTextMakesAnEntry_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("entries");
        const auto row = [](const char *name, const QByteArray &xml, const QStringList &entries) {
            QTest::newRow(name) << xml << entries;
        };
        row("any root and depth",
            "<a><b><App version='1.2' offer_install='1'><File>f</File><Text> ახალი\n&lt;b> </Text></App></b></a>",
            {"1.2|release|f| ახალი\n<b> "});
        row("only exactly 1 is a release",
            "<a><App version='3' offer_install=' 1'><Text/></App><App version='2' offer_install='true'><Text/></App>"
            "<App version='1'><Text/></App></a>",
            {"3|beta||", "2|beta||", "1|beta||"});
        row("fields carry over",
            "<a><Text>x</Text><App version='3'><File>f</File></App><App "
            "version='2'><Text>y</Text><Text>z</Text></App></a>",
            {"|beta||x", "2|beta|f|y", "2|beta|f|z"});
        row("cut off", "<a><App version='2'><Text>x</Text></App><App vers", {"2|beta||x"});
        row("an element in the notes", "<a><App version='2'><Text>x<b>y</b></Text><Text>z</Text></App></a>",
            {"2|beta||x"});
        row("no entries", "<a><text/></a>", {});
    }

    void eachTextMakesAnEntry()
    {
        QFETCH(QByteArray, xml);
        const auto feed = UpdateThread::parseUpdateXml(xml);
        QVERIFY(feed);
        QStringList read;
        for (const UpdateVersion &entry : *feed)
            read << QStringList{entry.version, entry.offerInstall ? "release" : "beta", entry.file, entry.text}.join(
                '|');
        QTEST(read, "entries");
    }
};

TARVEX_TEST_MAIN(UpdateFeedTest)
#include "update_feed_test.moc"

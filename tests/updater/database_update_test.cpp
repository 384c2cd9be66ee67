#include "support/booth.h"
#include "support/files.h"
#include "support/test_main.h"
#include "updater/database_update.h"

namespace {

QByteArray step(const QByteArray &version, const QByteArrayList &marks)
{
    QByteArray text = "<Step version='" + version + "'>";
    for (const QByteArray &mark : marks)
        text += "<!-- why --><Sql>\n insert into Trace values ('" + mark + "');\n</Sql>";
    return text + "<Sql>update information set settingvalue = '" + version
           + "' where settingname = 'Version'</Sql></Step>";
}

bool update(const Booth &booth, const QByteArray &script, const QString &target)
{
    return BaseUpdate(script).run(booth.path(), target);
}

} // namespace

class DatabaseUpdateTest : public QObject
{
    Q_OBJECT

private slots:
    void theStepsUpToTheTargetRunOldestFirst()
    {
        const QByteArray script = "<Any><!-- newest first -->" + step("1.1.0", {"1.1"}) + step("1.0.10", {"replaced"})
                                  + "<!-- -->" + step("1.0.9", {"9a", "9ბ"}) + step("1.0.10", {"10"})
                                  + step("1.0.11", {}) + step("1.0.8", {"8"}) + "</Any>";
        const std::tuple<QString, QString, QStringList> cases[] = {
            {"1.0.8", "1.0.10.zip", {"9a", "9ბ", "10"}},
            {"0.9.20", "1.0.8", {"8"}},
            {"1.0.10", "2.0.0", {"1.1"}},
            {"1.0.9", "1.0.9.zip", {}},
        };
        const Booth booth;
        booth.sql("create table Trace (mark)");
        for (const auto &[current, target, marks] : cases) {
            booth.set("Version", current);
            booth.sql("delete from Trace");
            QVERIFY(update(booth, script, target));
            QCOMPARE(booth.sql("select mark from Trace"), marks);
        }
    }

    void aFailureChangesNothing_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<QString>("target");
        const auto row = [](const char *name, const char *current, const QByteArray &rest, const char *target) {
            QTest::newRow(name) << current << rest << target;
        };
        row("later statement", "1.0.0", "<S version='1.0.2'><Q>drop table Cash</Q><Q>oops</Q></S></Any>", "1.0.2");
        row("not well-formed", "1.0.0", "", "1.0.2");
        row("step without version", "1.0.0", "<S/></Any>", "1.0.2");
        row("step's version", "1.0.0", "<S version='1.0.2b'/></Any>", "1.0.2");
        row("database's version", "1.0", "</Any>", "1.0.2");
        row("target's version", "1.0.0", "</Any>", "1.1.zip");
        row("step that keeps the old version", "1.0.0", "<S version='1.0.2'><Q>select 1</Q></S></Any>", "1.0.2");
    }

    void aFailureChangesNothing()
    {
        QFETCH(QString, current);
        QFETCH(QByteArray, rest);
        QFETCH(QString, target);
        const Booth booth;
        booth.set("Version", current);
        booth.sql("create table Trace (mark)");
        const QByteArray before = readFile("database.sqlite");
        QVERIFY(!update(booth, "<Any>" + step("1.0.1", {"1"}) + rest, target));
        QCOMPARE(readFile("database.sqlite"), before);
    }

    void aFailedCommitIsAFailure()
    {
        Booth booth;
        booth.set("Version", "1.0.0");
        booth.sql("create table Trace (mark)");
        booth.failCommits();
        QVERIFY(!update(booth, "<Any>" + step("1.0.1", {"1"}) + "</Any>", "1.0.1"));
        booth.repair();
        QCOMPARE(booth.sql("select mark from Trace"), QStringList());
    }
};

TARVEX_TEST_MAIN(DatabaseUpdateTest)
#include "database_update_test.moc"

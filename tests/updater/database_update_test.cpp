#include "platform/platform.h"
#include "support/booth.h"
#include "support/files.h"
#include "support/test_main.h"
#include "updater/database_update.h"

#include <QRegularExpression>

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
    platform::FileLock lock;
    return lock.take(booth.path("database.sqlite")) == platform::FileLock::Taken
           && BaseUpdate(script).run(booth.path(), target, lock);
}

// A step to 1.0.2 that runs `statements` and then sets its version.
QByteArray laterStep(const QByteArrayList &statements)
{
    return "<S version='1.0.2'><Q>" + statements.join("</Q><Q>")
           + "</Q><Q>update information set settingvalue = '1.0.2' where settingname = 'Version'</Q></S></Any>";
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
        // The statements of the steps run in one transaction that none of them may end, nest or reach past.
        row("commit", "1.0.0", laterStep({"commit", "oops"}), "1.0.2");
        row("end, then begin", "1.0.0", laterStep({"end", "begin"}), "1.0.2");
        row("rollback", "1.0.0", laterStep({"delete from Trace", "rollback"}), "1.0.2");
        row("savepoint", "1.0.0", laterStep({"savepoint half", "release half"}), "1.0.2");
        row("attach", "1.0.0", laterStep({"attach 'beside.sqlite' as beside", "create table beside.Copy (x)"}),
            "1.0.2");
        for (const QByteArray pragma : {"journal_mode = off", "synchronous = off", "writable_schema = on",
                                        "locking_mode = exclusive", "foreign_keys"})
            row(pragma, "1.0.0", laterStep({"pragma " + pragma}), "1.0.2");
        row("two statements in one", "1.0.0", laterStep({"delete from Trace; commit"}), "1.0.2");
        row("no statement", "1.0.0", laterStep({" -- only a comment "}), "1.0.2");
    }

    void aFailureChangesNothing()
    {
        QFETCH(QString, current);
        QFETCH(QByteArray, rest);
        QFETCH(QString, target);
        const Booth booth;
        booth.set("Version", current);
        booth.sql("create table Trace (mark)");
        const QStringList dump = dumpOf(booth.path("database.sqlite"));
        const QByteArray before = readFile("database.sqlite");
        QVERIFY(!update(booth, "<Any>" + step("1.0.1", {"1"}) + rest, target));
        QCOMPARE(dumpOf(booth.path("database.sqlite")), dump);
        QCOMPARE(readFile("database.sqlite"), before);
        QVERIFY(!QFileInfo::exists("beside.sqlite"));
    }

    // As a backup restored by hand during the download, by renaming a copy over the database after Updater took its
    // lock: the copy has a lock of its own, which a Tarvex may have taken. Windows replaces no file that is open.
    void aDatabaseRenamedOverTheLockedOneIsNotUpdated()
    {
        const Booth booth;
        booth.set("Version", "1.0.0");
        booth.sql("create table Trace (mark)");
        platform::FileLock lock;
        QCOMPARE(lock.take(booth.path("database.sqlite")), platform::FileLock::Taken);
        writeFile(booth.path("restored.sqlite"), readFile(booth.path("database.sqlite")));
        booth.loseDatabase();
        renameOver(booth.path("restored.sqlite"), booth.path("database.sqlite"));
        const QStringList restored = dumpOf(booth.path("database.sqlite"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Update refused: another file has taken the place of "));
        QVERIFY(!BaseUpdate("<Any>" + step("1.0.1", {"1"}) + "</Any>").run(booth.path(), "1.0.1", lock));
        QCOMPARE(dumpOf(booth.path("database.sqlite")), restored);
    }

    // The booth has no Tarvex while the step runs, so a step that would never end is given up, written or not.
    void aStepThatRunsPastItsBoundIsRolledBack()
    {
        const Booth booth;
        booth.set("Version", "1.0.0");
        booth.sql("create table Trace (mark)");
        const QStringList before = dumpOf(booth.path("database.sqlite"));
        platform::FileLock lock;
        QCOMPARE(lock.take(booth.path("database.sqlite")), platform::FileLock::Taken);
        const QByteArray endless = "with recursive n(i) as (select 1 union all select i + 1 from n) ";
        for (const QByteArray &statement :
             {endless + "select count(*) from n", "insert into Trace " + endless + "select i from n"}) {
            const QByteArray script =
                "<Any>" + step("1.0.1", {"1"}).replace("<Sql>update", "<Sql>" + statement + "</Sql><Sql>update")
                + "</Any>";
            QVERIFY(!BaseUpdate(script).run(booth.path(), "1.0.1", lock, std::chrono::milliseconds(300)));
            QCOMPARE(dumpOf(booth.path("database.sqlite")), before);
        }
    }

    // What only describes the schema changes nothing, and lets a step decide nothing else.
    void aStepMayReadTheSchema()
    {
        const Booth booth;
        booth.set("Version", "1.0.0");
        booth.sql("create table Trace (mark)");
        const QByteArray script =
            "<Any><S version='1.0.1'><Q>pragma table_info(Trace)</Q><Q>PRAGMA main.index_list('Trace')</Q>"
            "<Q>insert into Trace select name from pragma_table_info('Trace')</Q>"
            "<Q>update information set settingvalue = '1.0.1' where settingname = 'Version'</Q></S></Any>";
        QVERIFY(update(booth, script, "1.0.1"));
        QCOMPARE(booth.sql("select mark from Trace"), QStringList("mark"));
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

#include "platform/platform.h"
#include "support/files.h"
#include "support/held_folder.h"
#include "support/installed.h"
#include "support/test_main.h"
#include "updater/handover.h"
#include "updater/updater_paths.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace {

// Another process of the user, as an earlier copy for the same installation, saying over and over that it runs.
class Intruder : public QThread
{
public:
    explicit Intruder(QString installDir) : m_installDir(std::move(installDir)) { start(); }
    ~Intruder() override
    {
        m_stop = true;
        wait();
    }

private:
    void run() override
    {
        while (!m_stop) {
            announceSecondStage(m_installDir);
            msleep(10);
        }
    }

    QString m_installDir;
    std::atomic_bool m_stop = false;
};

} // namespace

class HandoverTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString standIn(const QString &name) const
    {
        const QString program = platform::programPath(folder.path(), name);
        writeRecordingProgram(program);
        return program;
    }

private slots:
    void initTestCase() { UpdaterPaths::tempPath = platform::tempFolder().value(); }

    void cleanup() { qunsetenv("STAND_IN_DELAY"); }

    // The stand-in copy runs a while and never says that it runs; what others say meanwhile does not count.
    void onlyTheCopysOwnWordCounts()
    {
        standIn("tarv");
        qputenv("STAND_IN_DELAY", "1500");
        const QString installDir = folder.filePath("installation");
        const Intruder intruder(installDir);
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^The copy of Updater ended with 0 before it said that it runs"));
        QVERIFY(!startSecondStage(folder.path(), "address", installDir));
        QCOMPARE(readFile(folder.filePath("tarv.started")), "[address][" + installDir.toUtf8() + "]");
    }

    void aProgramAnswersAProbeOnlyOnceItRuns()
    {
        QVERIFY(answersProbe(standIn("Tarvex")));
        QVERIFY(!QFile::exists(folder.filePath("Tarvex.started")));

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^The program cannot be started: .*/absent"));
        QVERIFY(!answersProbe(folder.filePath("absent")));
    }

    // As Tarvex would be when the lock of its installation is held: it neither waits for that nor opens a database.
    void theInstalledProgramsAnswerWithoutTouchingTheBooth()
    {
        const QString installation = folder.filePath("installation");
        installPrograms(installation);
        const HeldFolder running(installation);
        for (const char *name : {"Tarvex", "Updater", "tarv", "TarvexSetup"})
            QVERIFY2(answersProbe(platform::programPath(installation, name)), name);
        QVERIFY(!QFile::exists(installation + "/database.sqlite"));
    }

    // Within the bound, and it holds its file no longer.
    void aProgramThatHangsFailsItsProbeAndIsEnded()
    {
        const QString program = standIn("Tarvex");
        qputenv("STAND_IN_DELAY", "60000");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^The program did not say in 20 s that it runs"));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!answersProbe(program));
        QVERIFY(waited.elapsed() < 30000);
        QVERIFY(QFile::remove(program));
    }
};

TARVEX_TEST_MAIN(HandoverTest)
#include "handover_test.moc"

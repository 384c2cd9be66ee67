#include "platform/platform.h"
#include "support/files.h"
#include "support/held_database.h"
#include "support/installed.h"
#include "support/test_main.h"
#include "updater/handover.h"
#include "updater/updater_paths.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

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

    // The stand-in copy runs a while and never says that it runs; what others say meanwhile does not count.
    void onlyTheCopysOwnWordCounts()
    {
        standIn("tarv");
        const QString held = folder.filePath("tarv.held");
        writeFile(held, {});
        const QString installDir = folder.filePath("installation");
        const Intruder intruder(installDir);
        // Let go from aside, since the wait holds this thread.
        std::thread letGo([&] {
            QThread::msleep(1500);
            QFile::remove(held);
        });
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^The copy of Updater ended with 0 before it said that it runs"));
        const bool handedOver = startSecondStage(folder.path(), "address", installDir);
        letGo.join();
        QVERIFY(!handedOver);
        QCOMPARE(readFile(folder.filePath("tarv.started")), "[address][" + installDir.toUtf8() + "]");
    }

    void aProgramAnswersAProbeOnlyOnceItRuns()
    {
        QVERIFY(answersProbe(standIn("Tarvex")));
        QVERIFY(!QFile::exists(folder.filePath("Tarvex.started")));

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^The program cannot be started: .*/absent"));
        QVERIFY(!answersProbe(folder.filePath("absent")));
    }

    // As Tarvex would be when another holds its database: it neither waits for the database nor opens it.
    void theInstalledProgramsAnswerWithoutTouchingTheBooth()
    {
        const QString installation = folder.filePath("installation");
        installPrograms(installation);
        const QString database = installation + "/database.sqlite";
        writeFile(database, {});
        const HeldDatabase running(database);
        for (const char *name : {"Tarvex", "Updater", "tarv", "TarvexSetup"})
            QVERIFY2(answersProbe(platform::programPath(installation, name)), name);
        QCOMPARE(QFileInfo(database).size(), 0);
    }

    // Within the bound, and it holds its file no longer.
    void aProgramThatHangsFailsItsProbeAndIsEnded()
    {
        const QString program = standIn("Tarvex");
        writeFile(folder.filePath("Tarvex.held"), {});
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^The program did not say in 20 s that it runs"));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!answersProbe(program));
        QVERIFY(waited.elapsed() < 30000);
        QVERIFY(QFile::remove(program) && QFile::remove(folder.filePath("Tarvex.held")));
    }
};

TARVEX_TEST_MAIN(HandoverTest)
#include "handover_test.moc"

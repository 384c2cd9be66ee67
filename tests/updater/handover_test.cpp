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
    Intruder(UpdaterPaths paths, QString installDir) : m_paths(std::move(paths)), m_installDir(std::move(installDir))
    {
        start();
    }
    ~Intruder() override
    {
        m_stop = true;
        wait();
    }

private:
    void run() override
    {
        while (!m_stop) {
            announceSecondStage(m_paths, m_installDir);
            msleep(10);
        }
    }

    UpdaterPaths m_paths;
    QString m_installDir;
    std::atomic_bool m_stop = false;
};

} // namespace

class HandoverTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    const UpdaterPaths paths = {folder.filePath("temporary")};

    QString standIn(const QString &name) const
    {
        const QString program = platform::programPath(folder.path(), name);
        writeRecordingProgram(program);
        return program;
    }

private slots:
    // The stand-in copy runs a while and never says that it runs; what others say meanwhile does not count.
    void onlyTheCopysOwnWordCounts()
    {
        standIn("tarv");
        const QString held = folder.filePath("tarv.held");
        writeFile(held, {});
        const QString installDir = folder.filePath("installation");
        const Intruder intruder(paths, installDir);
        // Let go from aside, since the wait holds this thread.
        std::thread letGo([&] {
            QThread::msleep(1500);
            QFile::remove(held);
        });
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^The copy of Updater ended with 0 before it said that it runs"));
        const bool handedOver = startSecondStage(paths, folder.path(), "address", installDir);
        letGo.join();
        QVERIFY(!handedOver);
        QCOMPARE(readFile(folder.filePath("tarv.started")), "[address][" + installDir.toUtf8() + "]");
    }

    // No update may run on unannounced, nor a copy hold the files of the temporary folder.
    void aCopyThatStaysSilentIsEnded()
    {
        const QString copy = standIn("tarv");
        writeFile(folder.filePath("tarv.held"), {});
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^The copy of Updater did not say in 2 s that it runs"));
        QVERIFY(!startSecondStage(paths, folder.path(), "address", folder.filePath("installation"), 2000));
        QVERIFY(!isRunning(standInProcessId(copy)));
        QVERIFY(QFile::remove(folder.filePath("tarv.held")));
    }

    void aProgramAnswersAProbeWithItsVersionOnlyOnceItRuns()
    {
        QCOMPARE(answersProbe(standIn("Tarvex")), NEXT_VERSION);
        QVERIFY(!QFile::exists(folder.filePath("Tarvex.started")));
        writeFile(folder.filePath("Tarvex.version"), "7.0.0");
        QCOMPARE(answersProbe(folder.filePath("Tarvex")), "7.0.0");
        QVERIFY(QFile::remove(folder.filePath("Tarvex.version")));

        // One that has answered has nothing more to do, and would hold its files.
        writeFile(folder.filePath("Tarvex.lingers"), {});
        QCOMPARE(answersProbe(folder.filePath("Tarvex")), NEXT_VERSION);
        QVERIFY(!isRunning(standInProcessId(folder.filePath("Tarvex"))));
        QVERIFY(QFile::remove(folder.filePath("Tarvex.lingers")));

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
            QVERIFY2(answersProbe(platform::programPath(installation, name)) == TARVEX_VERSION, name);
        QCOMPARE(QFileInfo(database).size(), 0);
    }

    // Within the bound, and it runs no longer.
    void aProgramThatHangsFailsItsProbeAndIsEnded()
    {
        const QString program = standIn("Tarvex");
        writeFile(folder.filePath("Tarvex.held"), {});
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^The program did not say in 20 s that it runs"));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!answersProbe(program));
        QVERIFY(waited.elapsed() < 30000);
        QVERIFY(!isRunning(standInProcessId(program)));
        QVERIFY(QFile::remove(folder.filePath("Tarvex.held")));
    }

    // A program of the user that reads the channel from the probed program's command line, and answers there as a
    // program of the right version would.
    void anotherProcessThatAnswersInTheProgramsNameIsNotBelieved()
    {
        const QString program = standIn("Tarvex");
        const QString other = standIn("other");
        writeFile(folder.filePath("Tarvex.held"), {});
        QFile::remove(folder.filePath("Tarvex.probed"));
        std::optional<int> otherAnswered;
        std::thread intruder([&] {
            QElapsedTimer waited;
            waited.start();
            while (!QFile::exists(folder.filePath("Tarvex.probed")) && waited.elapsed() < 3000)
                QThread::msleep(10);
            platform::StartedProgram answering(other, {"--probe", QString(readFile(folder.filePath("Tarvex.probed")))});
            otherAnswered = answering.exitCode(3000);
        });
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^The program did not say in 5 s that it runs"));
        const auto answered = answersProbe(program, 5000);
        intruder.join();
        QCOMPARE(otherAnswered, 0);
        QCOMPARE(answered, std::nullopt);
        QVERIFY(!isRunning(standInProcessId(program)));
        QVERIFY(QFile::remove(folder.filePath("Tarvex.held")));
    }
};

TARVEX_TEST_MAIN(HandoverTest)
#include "handover_test.moc"

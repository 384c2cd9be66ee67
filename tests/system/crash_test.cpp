#include "support/booth.h"
#include "support/files.h"
#include "support/test_main.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

class CrashTest : public QObject
{
    Q_OBJECT

    // Only a whole line counts as a report. On Windows a line ends in "\r\n".
    static QStringList reportsIn(QString output)
    {
        output.remove('\r');
        return output.left(output.lastIndexOf('\n')).split('\n').filter("|");
    }

    static void expectNothingLost(const Booth &booth, const QStringList &reported)
    {
        appState->database.close();
        QCOMPARE(booth.sql("pragma integrity_check"), QStringList("ok"));
        QCOMPARE(booth.sql("select UID from Operations o where OrderN != UID "
                           "or (select count(*) from Cash where OperationsUID = o.UID) != 1 + (OperationType > 3) "
                           "or OperationType > 3 and OldUserID not in (select UID from OldUser)"),
                 QStringList());
        QCOMPARE(booth.value("select count(*) from Cash where OperationsUID not in (select UID from Operations)"), "0");
        QCOMPARE(booth.value("select count(*), count(distinct ValutaUid) from ExchangeRate where CloseDate is null"),
                 "8|8");

        const QStringList stored = booth.sql("select OperationsUID, Amount from Cash where Amount > 0");
        const QSet<QString> lookUp(stored.begin(), stored.end());
        for (const QString &report : reported)
            QVERIFY2(lookUp.contains(report), qPrintable("lost: " + report));
    }

private slots:
    void aKillAtAnyMomentLosesNothing()
    {
        constexpr int kills = 300;
        const Booth booth;
        QCOMPARE(booth.value("pragma synchronous") + booth.value("pragma journal_mode"), "2delete");

        QStringList reported;
        int inTransaction = 0;
        for (int kill = 0; kill < kills && !QTest::currentTestFailed(); ++kill) {
            QProcess recorder;
            recorder.start(RECORDER_PROGRAM, QStringList());
            QVERIFY2(recorder.waitForReadyRead(),
                     qPrintable(recorder.errorString() + ": " + recorder.readAllStandardError()));
            QThread::usleep(QRandomGenerator::global()->bounded(30000));
            recorder.kill();
            // Not waitForFinished: on Windows it lets go of Qt's watch on the process while the watch may still be
            // calling back, and the call then finds it deleted. The event loop hears the end once the call is made.
            QVERIFY(QTest::qWaitFor([&] { return recorder.state() == QProcess::NotRunning; }, 30000));
            QCOMPARE(recorder.exitStatus(), QProcess::CrashExit);

            reported += reportsIn(recorder.readAllStandardOutput());
            inTransaction += QFile::exists("database.sqlite-journal");
            expectNothingLost(booth, reported);
        }
        qInfo("%d kills, %d of them left a journal; %d recordings reported done", kills, inTransaction,
              reported.size());
        QVERIFY(inTransaction > 0);
    }

    // Each line runs the recorder, $0, with room for $1 KiB. The limits are this machine's, so on Windows the
    // recorder runs in Wine from this machine's shell.
    void aFullDiskLosesNothing_data()
    {
#ifdef Q_OS_WIN
        const QString recorder = R"(wine "$0")";
#else
        const QString recorder = R"("$0")";
#endif
        QTest::addColumn<QStringList>("shell");
        QTest::newRow("file size limit") << QStringList{"env", "bash", "-c",
                                                        R"(trap '' XFSZ; ulimit -f "$1"; )" + recorder};
#ifndef Q_OS_WIN // Wine's server opens the files, outside the namespace that holds the small file system.
        QTest::newRow("small file system")
            << QStringList{"unshare", "-rm", "bash", "-ec",
                           R"(mount -t tmpfs -o "size=$1k" disk XLSFiles; cp database.sqlite XLSFiles; cd XLSFiles
                              )"
                               + recorder + "; cp database.sqlite* .."};
#endif
    }

    void aFullDiskLosesNothing()
    {
        QFETCH(QStringList, shell);
        const Booth booth;
        if (shell.first() == "unshare"
            && runProgram("unshare", {"-rm", "mount", "-t", "tmpfs", "disk", "."}).exitCode != 0)
            QSKIP("This user may not mount a file system");

        constexpr int fills = 20;
        QStringList reported;
        for (int fill = 0; fill < fills && !QTest::currentTestFailed(); ++fill) {
            const qint64 room = QFileInfo("database.sqlite").size() / 1024 + 4LL * fill;
            const ProgramRun run = runProgram(shell.first(), shell.mid(1) << RECORDER_PROGRAM << QString::number(room));
            QVERIFY2(run.exitCode == 0, run.errors);
            reported += reportsIn(run.output);
            expectNothingLost(booth, reported);
            // Nobody was killed, so what was reported as failed must not be there either.
            QCOMPARE(booth.value("select count(*) from Operations").toInt(), reported.size());
        }
        qInfo("%d full disks; %d recordings reported done", fills, reported.size());
        QVERIFY(!reported.isEmpty());
    }
};

TARVEX_TEST_MAIN(CrashTest)
#include "crash_test.moc"

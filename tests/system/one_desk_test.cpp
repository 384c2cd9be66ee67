#include "app/start_up.h"
#include "platform/platform.h"
#include "support/held_database.h"
#include "support/installed.h"
#include "support/mounted_view.h"
#include "support/test_main.h"
#include "system/remote_cashier.h"

#include <QProcess>

/// One desk per database, with the installed programs in their own processes: a desk works in the installation, and
/// a second Tarvex is started from a view of it whose locks do not reach the installation's, where it would work
/// beside the first (FUSE) or on a copy of the database (overlay).
class OneDeskTest : public QObject
{
    Q_OBJECT

    const QString folder = QDir::homePath() + "/ჯიხური 1/Tarvex";
    const QString database = folder + "/database.sqlite";
    RemoteCashier cashier{{}}; // nothing is mailed, so it needs no certificate

private slots:
    void initTestCase()
    {
        installAsBooth(folder);
        const ProgramRun run = runProgram(platform::programPath(folder, "TarvexSetup"), {"init", folder},
                                          "ოქროს ლარი\nთბილისი\n0412\n04.02.2021\nნინო\nდილა\nხარჯი\n");
        QVERIFY2(run.exitCode == 0, run.errors);
    }

    void aSecondTarvexInAViewWhoseLocksDoNotPassIsRefused_data() { MountedView::addKinds(); }

    void aSecondTarvexInAViewWhoseLocksDoNotPassIsRefused()
    {
        QFETCH(int, kind);
        const MountedView view(MountedView::Kind(kind), folder);
        if (!view.unavailable().isEmpty())
            QSKIP(qPrintable(view.unavailable()));

        // The first desk, waiting at its login with the database's lock held, beyond the reach of the remote hand.
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_GENERIC_PLUGINS");
        first.setProcessEnvironment(environment);
        first.setWorkingDirectory(folder);
        first.start(platform::programPath(folder, "Tarvex"), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(lockElsewhere(database), 2, 30000);

        QVERIFY(cashier.start(view.path()));
        QCOMPARE(cashier.box(), QString("შეცდომა: ") + runningUnknown);
        QCOMPARE(cashier.exitCode(), 1);
        QCOMPARE(lockElsewhere(database), 2);

        first.kill();
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(lockElsewhere(database), 0);
    }
};

TARVEX_TEST_MAIN(OneDeskTest)
#include "one_desk_test.moc"

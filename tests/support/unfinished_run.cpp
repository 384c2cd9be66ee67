// A test program that ends in the middle of its run with the exit code 0, which is also what Wine may give for a
// program whose crash its debugger took. The runner of the Windows tests must count such a run as failed.
#include <QTest>

#include <windows.h>

class UnfinishedRun : public QObject
{
    Q_OBJECT

private slots:
    void endsHere() { ExitProcess(0); }
    void neverRuns() {}
};

QTEST_APPLESS_MAIN(UnfinishedRun)

#include "unfinished_run.moc"

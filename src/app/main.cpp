#include "app/start_up.h"
#include "platform/platform.h"
#include "platform/probe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::loadCodeFromInstallation();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    const QApplication application(argc, argv);
    // Why an update could not start is told where Tarvex was started, as Updater tells the rest.
    platform::logToStartingTerminal();
    prepareApplication(TARVEX_VERSION);
    // Updater asks a new version whether it can work, before the booth's database goes over to it.
    if (const auto probed = platform::answerProbe(QApplication::arguments().mid(1), TARVEX_VERSION, workingProblem))
        return *probed;
    return runTarvex();
}

#include "platform/platform.h"
#include "platform/probe.h"
#include "updater/start_up.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::loadCodeFromInstallation();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    const QApplication application(argc, argv);
    // Why an update failed is told where it was started.
    platform::logToStartingTerminal();
    prepareUpdater(TARVEX_VERSION);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (const auto probed = platform::answerProbe(arguments, TARVEX_VERSION, installingProblem))
        return *probed;
    return runUpdater(arguments);
}

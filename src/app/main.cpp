#include "app/start_up.h"
#include "platform/platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::loadPluginsFromInstallation();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    const QApplication application(argc, argv);
    // Why an update could not start is told where Tarvex was started, as Updater tells the rest.
    platform::logToStartingTerminal();
    prepareApplication(TARVEX_VERSION);
    return runTarvex();
}

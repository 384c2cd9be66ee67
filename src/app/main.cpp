#include "app/start_up.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    const QApplication application(argc, argv);
    prepareApplication(TARVEX_VERSION);
    return runTarvex();
}

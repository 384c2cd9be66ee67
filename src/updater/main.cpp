#include "updater/start_up.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    const QApplication application(argc, argv);
    prepareUpdater();
    return runUpdater(QApplication::arguments().mid(1));
}

// Holds the lock of a folder as a running Tarvex holds that of its installation:  lock_holder FOLDER [MILLISECONDS]
// Says "held" once it has the lock, and keeps it for that long or until it is killed. Ends with 2 when another process
// holds the lock, and with 3 when the folder cannot be opened.
#include "platform/platform.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return EXIT_FAILURE;
    platform::FolderLock lock;
    switch (lock.take(arguments[1])) {
    case platform::FolderLock::HeldElsewhere:
        return 2;
    case platform::FolderLock::Unknown:
        return 3;
    case platform::FolderLock::Taken:
        break;
    }
    std::puts("held");
    std::fflush(stdout);
    const int milliseconds = arguments.value(2, "-1").toInt();
    for (int slept = 0; milliseconds < 0 || slept < milliseconds; slept += 10)
        QThread::msleep(10);
    return EXIT_SUCCESS;
}

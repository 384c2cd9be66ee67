// Holds the lock of a file as a running Tarvex holds that of its database:  lock_holder FILE [MILLISECONDS]
// Says "held" once it has the lock, and keeps it for that long or until it is killed. Either way it ends without
// letting go, as a Tarvex that crashes, which on Windows leaves the mutex abandoned to whoever waits for it. Ends with
// 2 when another process holds the lock, with 3 when the file cannot be opened, and with 4 when the lock is unknown.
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
    platform::FileLock lock;
    switch (lock.take(arguments[1])) {
    case platform::FileLock::HeldElsewhere:
        return 2;
    case platform::FileLock::CannotOpen:
        return 3;
    case platform::FileLock::Unknown:
        return 4;
    case platform::FileLock::Taken:
        break;
    }
    std::puts("held");
    std::fflush(stdout);
    const int milliseconds = arguments.value(2, "-1").toInt();
    for (int slept = 0; milliseconds < 0 || slept < milliseconds; slept += 10)
        QThread::msleep(10);
    std::_Exit(EXIT_SUCCESS);
}

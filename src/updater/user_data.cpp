#include "updater/user_data.h"

#include "platform/installation.h"

#include <QRegularExpression>
#include <QStringList>

bool isUserData(const QString &name)
{
    // After a crash the database is whole only together with its journal.
    static const QString database = installation::databaseFile;
    static const QStringList names = {
        database,
        database + "-journal",
        database + "-wal",
        database + "-shm",
        installation::backupFolder,
        installation::workbookFolder,
        installation::outboxFolder,
    };
    static const QRegularExpression ignoredEnding("[. ]+$");
    return names.contains(QString(name).remove(ignoredEnding), Qt::CaseInsensitive);
}

#include "app/backup.h"

#include "core/app_state.h"
#include "core/clock.h"
#include "platform/installation.h"
#include "platform/platform.h"

#include <QDir>

namespace {

constexpr int backupsKept = 3;
constexpr char backupName[] = "'database'dd.MM.yyyy'.sqlite'";

// A file whose name carries no date was put there by somebody, and stays.
void removeOldBackups(QDir folder)
{
    QMultiMap<QDate, QString> backups;
    for (const QString &name : folder.entryList(QDir::Files)) {
        if (const QDate date = QDate::fromString(name.toLower(), backupName); date.isValid())
            backups.insert(date, name);
    }
    while (backups.size() > backupsKept)
        folder.remove(backups.take(backups.firstKey()));
}

} // namespace

bool copyDatabase(AppState &state, const QString &target)
{
    state.database.close();
    if (!QFile::copy(databaseFile(state.database), target))
        return false;
    if (platform::restrictToOwner(target))
        return true;
    QFile::remove(target);
    return false;
}

void backUpDatabase(AppState &state)
{
    const QDir folder(installation::backupFolder);
    copyDatabase(state, folder.filePath(Clock::today().toString(backupName)));
    removeOldBackups(folder);
}

#include "app/backup.h"

#include "core/app_state.h"
#include "core/clock.h"
#include "platform/installation.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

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

// Written beside its place, restricted, and only then given its name.
Result<> copyDatabase(AppState &state, const QString &target)
{
    state.database.close();
    QFile source(databaseFile(state.database));
    if (!source.open(QIODevice::ReadOnly))
        return Error{source.errorString()};
    if (const auto locked = checkLockedFile(state.database); !locked)
        return locked;
    QTemporaryFile copy(target);
    if (!copy.open())
        return Error{copy.errorString()};
    for (QByteArray chunk = source.read(1 << 20); !chunk.isEmpty(); chunk = source.read(1 << 20)) {
        // A disk that fills takes part of a chunk, and says why only when it is asked for the rest.
        for (qint64 written = 0; written < chunk.size();) {
            const qint64 step = copy.write(chunk.constData() + written, chunk.size() - written);
            if (step <= 0)
                return Error{copy.errorString()};
            written += step;
        }
    }
    if (source.error() != QFile::NoError)
        return Error{source.errorString()};
    if (!copy.flush())
        return Error{copy.errorString()};
    if (QString reason; !platform::restrictToOwner(copy.fileName(), &reason))
        return Error{reason};
    if (!copy.rename(target))
        return Error{copy.errorString()};
    copy.setAutoRemove(false);
    return {};
}

Result<> backUpDatabase(AppState &state)
{
    const QDir folder(installation::backupFolder);
    const QString today = folder.filePath(Clock::today().toString(backupName));
    const auto made = QFileInfo::exists(today) ? Result<>() : copyDatabase(state, today);
    removeOldBackups(folder);
    if (!made) {
        return Error{QString("ბაზის სარეზერვო ასლი საქაღალდეში „%1“ არ შეიქმნა. მიზეზი: %2")
                         .arg(installation::backupFolder, made.error().text)};
    }
    return {};
}

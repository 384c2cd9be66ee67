#include "updater/installer.h"

#include "platform/platform.h"
#include "updater/archive.h"
#include "updater/database_update.h"
#include "updater/folders.h"
#include "updater/handover.h"
#include "updater/program_list.h"
#include "updater/relocation.h"
#include "updater/signature.h"
#include "updater/user_data.h"

#include <QDebug>
#include <QDir>
#include <QStorageInfo>

#include <algorithm>
#include <optional>

namespace {

constexpr char backupName[] = "Tarvex_Old";

// Nothing where making the backup would remove the installation, or copy it into itself.
std::optional<QString> backupFolderOf(const QString &installDir)
{
    const QFileInfo folder(QFileInfo(installDir).canonicalFilePath());
    if (!folder.isDir() || folder.isRoot() || folder.fileName().compare(backupName, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return folder.dir().filePath(backupName);
}

// Goes on after a failure, so that one file in use does not cost all those after it.
template <typename Action>
bool forEachProgramEntry(const QString &folder, Action action)
{
    bool done = QFileInfo(folder).isDir();
    const UserData userData(folder);
    for (const QFileInfo &entry : entriesOf(folder)) {
        if (!userData.holds(entry.fileName()))
            done &= action(entry);
    }
    return done;
}

bool removePrograms(const QString &installDir)
{
    return forEachProgramEntry(installDir, [](const QFileInfo &entry) {
        if (removeEntry(entry.filePath()))
            return true;
        qDebug().noquote() << "Cannot remove" << entry.filePath();
        return false;
    });
}

// A program file that stays in use must not keep the others from being put back, in its folder or elsewhere.
bool restorePrograms(const QString &installDir)
{
    const auto backup = backupFolderOf(installDir);
    Copy::Manner manner;
    manner.pastFailures = true;
    const auto copyBack = [&](const QFileInfo &entry) { return Copy::copyEntry(entry, installDir, manner); };
    if (backup && forEachProgramEntry(*backup, copyBack))
        return true;
    qDebug().noquote() << "The old programs could not all be put back; they are in" << backup.value_or(QString());
    return false;
}

// A backup that fails is removed, so it stops at its first failure. The copies of the user's data are as private as
// the database is in the installation, whatever the folder beside it allows.
bool copyInstallation(const QString &installDir, const QString &backup)
{
    if (!QDir(installDir).isReadable())
        return false;
    const QFileInfoList entries = entriesOf(installDir);
    return std::all_of(entries.begin(), entries.end(), [&](const QFileInfo &entry) {
        Copy::Manner manner;
        manner.ownerAlone = isUserData(entry.fileName());
        return Copy::copyEntry(entry, backup, manner);
    });
}

bool replacePrograms(const QString &installDir, const QByteArray &archive)
{
    if (!removePrograms(installDir))
        return false;
    if (extractPrograms(archive, installDir))
        return true;
    removePrograms(installDir);
    return false;
}

// Every check can pass on a release whose programs cannot start or work: what the booth runs next and the copy that
// the next update makes must each be seen to work before the database goes over to the new version. Tarvex opens only
// a database of its own version, so each must also be of the version that the script leaves.
bool runsAsInstalled(const QString &installDir, const QString &version, const UpdaterPaths &paths)
{
    const auto isOfVersion = [&](const QString &program, const std::optional<QString> &answered) {
        if (!answered)
            return false;
        if (!isNewerVersion(*answered, version) && !isNewerVersion(version, *answered))
            return true;
        qDebug().noquote() << "Update refused: the program is of version" << *answered << "and not of"
                           << version.section('.', 0, 2) + ':' << program;
        return false;
    };
    const char *const programs[] = {"Tarvex", "Updater", "tarv", "TarvexSetup"};
    return std::all_of(std::begin(programs), std::end(programs),
                       [&](const char *name) {
                           const QString program = platform::programPath(installDir, name);
                           return isOfVersion(program, answersProbe(program));
                       })
           && isOfVersion("the copy that the next update makes", rehearseRelocation(paths, installDir));
}

InstallResult refuse(const QString &reason)
{
    qDebug().noquote() << "Update refused:" << reason;
    return InstallResult::Failed;
}

} // namespace

bool backUpInstallation(const QString &installDir)
{
    const auto backup = backupFolderOf(installDir);
    if (!backup) {
        qDebug().noquote() << "Update refused: no backup can be made of" << installDir;
        return false;
    }
    if (makeEmptyFolder(*backup) && copyInstallation(installDir, *backup))
        return true;
    // Part of a copy is no backup, and on a full disk Tarvex needs the room.
    qDebug().noquote() << "The backup in" << *backup << "could not be made";
    if (!removeEntry(*backup))
        qDebug().noquote() << "Cannot remove the partial backup" << *backup;
    return false;
}

void removeBackup(const QString &installDir)
{
    if (const auto backup = backupFolderOf(installDir))
        removeEntry(*backup);
}

InstallResult installRelease(const QString &installDir, const Release &release, const QString &publicKey,
                             const UpdaterPaths &paths, const platform::FileLock &databaseLock,
                             std::chrono::milliseconds databaseBound)
{
    return installRelease(installDir, release, publicKey, paths, databaseLock, databaseBound,
                          QStorageInfo(installDir).bytesAvailable());
}

InstallResult installRelease(const QString &installDir, const Release &release, const QString &publicKey,
                             const UpdaterPaths &paths, const platform::FileLock &databaseLock,
                             std::chrono::milliseconds databaseBound, qint64 freeSpace)
{
    // Each file is read once: another process may replace it after that, but what was checked is what is used.
    const auto archive = readSigned(release.archive, publicKey, Release::largestArchive);
    const auto script = readSigned(release.script, publicKey, Release::largestScript);
    if (!archive || !script)
        return refuse("bad signature");
    const ArchiveCheck archiveCheck = checkArchive(*archive);
    if (!archiveCheck.problem.isEmpty())
        return refuse(archiveCheck.problem);
    // Not counting what removing the old programs frees: a restore puts them back beside what the release added.
    if (freeSpace < 0)
        return refuse("the free space of the disk cannot be told");
    if (archiveCheck.spaceTaken > freeSpace)
        return refuse("the release takes " + QString::number(archiveCheck.spaceTaken) + " bytes, and the disk has "
                      + QString::number(freeSpace) + " free");
    // The next update starts from what this one installs.
    if (const QString problem = releaseListProblem(*archive, installDir); !problem.isEmpty())
        return refuse(problem);
    // Tarvex opens only a database of its own version, and last year's script has the same name and a good signature.
    const BaseUpdate databaseUpdate(*script);
    if (!databaseUpdate.leadsTo(installDir, release.version))
        return refuse("the script does not lead to this version");

    if (replacePrograms(installDir, *archive) && runsAsInstalled(installDir, release.version, paths)
        && databaseUpdate.run(installDir, release.version, databaseLock, databaseBound))
        return InstallResult::Installed;
    return restorePrograms(installDir) ? InstallResult::Failed : InstallResult::RestoreFailed;
}

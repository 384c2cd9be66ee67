#pragma once

#include "updater/database_update.h"

#include <QString>

struct UpdaterPaths;

namespace platform {
class FileLock;
}

/// The downloaded files of one version, each with its signature beside it.
struct Release
{
    /// Four times a release of today, which is some 16 MB. It is held in memory once.
    static constexpr qint64 largestArchive = qint64(64) << 20;
    /// The script holds the steps of every version so far.
    static constexpr qint64 largestScript = qint64(16) << 20;

    QString archive;
    QString script;
    QString version;
};

enum class InstallResult {
    Installed,
    Failed,       ///< the old version is in place
    RestoreFailed ///< only the backup still holds the whole old version
};

/// Copies the installation into a fresh "Tarvex_Old" beside it. Refuses an installation that is that very folder.
bool backUpInstallation(const QString &installDir);

void removeBackup(const QString &installDir);

/// Verifies the release, replaces the programs of a backed-up installation and updates its database once the new
/// programs, and the copy of Updater that the next update will make from them, have answered a probe.
/// Nothing is touched before every check has passed, and the user's data only by the database script. Each file is
/// read once, and checked, extracted and run from those bytes. The copy is tried out below the temporary folder of
/// `paths`, and the database step, which needs the database to be the file that `databaseLock` holds, is given up
/// after `databaseBound`. Refuses a release that would take more room than the disk of the installation has free.
InstallResult installRelease(const QString &installDir, const Release &release, const QString &publicKey,
                             const UpdaterPaths &paths, const platform::FileLock &databaseLock,
                             std::chrono::milliseconds databaseBound = longestDatabaseStep);
/// As above, on a disk with `freeSpace` bytes free.
InstallResult installRelease(const QString &installDir, const Release &release, const QString &publicKey,
                             const UpdaterPaths &paths, const platform::FileLock &databaseLock,
                             std::chrono::milliseconds databaseBound, qint64 freeSpace);

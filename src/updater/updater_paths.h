#pragma once

#include <QString>

/// Where Updater works while the installation folder is being replaced: in folders below the user's temporary folder.
struct UpdaterPaths
{
    /// The user's temporary folder, with "/" and without a trailing one.
    QString tempPath;

    QString relocatedFolder() const { return tempPath + "/TarvUpdater"; }
    QString archiveFolder() const { return tempPath + "/TarvZip"; }
    /// Where an update tries out the copy that the next update will make, in a folder of its own.
    QString trialFolder(const QString &name) const { return tempPath + "/TarvTrial-" + name; }
};

#pragma once

#include <QString>

/// Where Updater works while the installation folder is being replaced.
struct UpdaterPaths
{
    /// The user's temporary folder. Set once, at the start.
    static inline QString tempPath;

    static QString relocatedFolder() { return tempPath + "/TarvUpdater"; }
    static QString archiveFolder() { return tempPath + "/TarvZip"; }
    /// Where an update tries out the copy that the next update will make, in a folder of its own.
    static QString trialFolder(const QString &name) { return tempPath + "/TarvTrial-" + name; }
};

#pragma once

#include <QString>

/// Where Updater works while the installation folder is being replaced.
struct UpdaterPaths
{
    /// The user's temporary folder. Set once, at the start.
    static inline QString tempPath;

    static QString relocatedFolder() { return tempPath + "/TarvUpdater"; }
    static QString archiveFolder() { return tempPath + "/TarvZip"; }
};

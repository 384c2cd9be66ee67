#pragma once

#include <QFileInfoList>

// Nothing here follows a link: it is copied or removed as the link it is.

/// Everything in a folder, hidden or not, the files before the subfolders.
QFileInfoList entriesOf(const QString &folder);

/// Removes a file, a link, or a folder with its content. True if nothing is left at `path`.
bool removeEntry(const QString &path);

bool makeEmptyFolder(const QString &path);

/// Copies keep their permissions, so programs stay executable. A copy stops at its first failure.
class Copy
{
public:
    /// Copies the content of one existing folder into another. Without `overwrite`, files that are there stay.
    static bool copyDir(const QString &source, const QString &target, bool overwrite);

    static bool copyEntry(const QFileInfo &entry, const QString &targetFolder, bool overwrite);
};

#pragma once

#include <QFile>
#include <QFileInfoList>

// Nothing here follows a link: it is copied or removed as the link it is.

/// Everything in a folder, hidden or not, the files before the subfolders.
QFileInfoList entriesOf(const QString &folder);

/// Removes a file, a link, or a folder with its content. True if nothing is left at `path`.
bool removeEntry(const QString &path);

bool makeEmptyFolder(const QString &path);

/// Writes all of `data`, or leaves the system's reason in the file's error text. Open the file unbuffered: a buffered
/// file that fills the disk part way reports no reason at all.
bool writeWhole(QFile &file, const char *data, qint64 size);

/// Appends what is left of `source` to `target`, which is open unbuffered.
bool copyContent(QIODevice &source, QFile &target);

/// Copies keep their permissions, so programs stay executable. A copy stops at its first failure, and says which.
class Copy
{
public:
    /// Copies the content of one existing folder into another. Without `overwrite`, files that are there stay.
    static bool copyDir(const QString &source, const QString &target, bool overwrite);

    static bool copyEntry(const QFileInfo &entry, const QString &targetFolder, bool overwrite);
};

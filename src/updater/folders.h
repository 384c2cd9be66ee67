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

/// Copies keep their permissions, so programs stay executable, unless they are for the owner alone. A file that is
/// there and cannot be removed, as a file in use on Windows, counts as copied when it is already what the copy makes.
class Copy
{
public:
    /// What a copy does besides copying.
    struct Manner
    {
        /// Without it, files that are there stay.
        bool overwrite = true;
        /// Every file written is the current user's alone, as soon as it is made, whatever its source allows.
        bool ownerAlone = false;
        /// Without it a copy stops at its first failure. With it, it goes on and copies all that it can, and still
        /// fails. Either way it names each file that failed.
        bool pastFailures = false;
    };

    /// Copies the content of one existing folder into another.
    static bool copyDir(const QString &source, const QString &target, Manner manner);

    static bool copyEntry(const QFileInfo &entry, const QString &targetFolder, Manner manner);
};

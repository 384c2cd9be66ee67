#include "updater/folders.h"

#include <QDir>

#include <algorithm>
#include <filesystem>

namespace {

bool isLink(const QFileInfo &entry)
{
    return entry.isSymbolicLink() || entry.isJunction();
}

bool isFolder(const QFileInfo &entry)
{
    return entry.isDir() && !isLink(entry);
}

bool isTaken(const QFileInfo &entry)
{
    return entry.exists() || isLink(entry);
}

// Qt would turn a relative link into an absolute one.
bool copyLink(const QString &source, const QString &target)
{
    std::error_code error;
    std::filesystem::copy_symlink(source.toStdU16String(), target.toStdU16String(), error);
    return !error;
}

} // namespace

QFileInfoList entriesOf(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::DirsLast);
}

bool removeEntry(const QString &path)
{
    const QFileInfo entry(path);
    if (isFolder(entry)) {
        for (const QFileInfo &child : entriesOf(path))
            removeEntry(child.filePath());
        return QDir().rmdir(path);
    }
    // Windows removes a link to a folder as a folder, and a file only if it may be written to.
    if (isLink(entry))
        return QFile::remove(path) || QDir().rmdir(path);
    return !entry.exists() || QFile::remove(path)
           || (QFile::setPermissions(path, entry.permissions() | QFile::WriteUser) && QFile::remove(path));
}

bool makeEmptyFolder(const QString &path)
{
    return removeEntry(path) && QDir().mkpath(path);
}

bool Copy::copyDir(const QString &source, const QString &target, bool overwrite)
{
    // A folder that cannot be read would pass for an empty one.
    if (!QFileInfo(source).isDir() || !QDir(source).isReadable() || !QFileInfo(target).isDir())
        return false;
    const QFileInfoList entries = entriesOf(source);
    return std::all_of(entries.begin(), entries.end(),
                       [&](const QFileInfo &entry) { return copyEntry(entry, target, overwrite); });
}

bool Copy::copyEntry(const QFileInfo &entry, const QString &targetFolder, bool overwrite)
{
    const QString target = targetFolder + '/' + entry.fileName();
    const bool merging = isFolder(entry) && isFolder(target);
    if (isTaken(target) && !merging) {
        if (!overwrite)
            return true;
        if (!removeEntry(target))
            return false;
    }

    if (isLink(entry))
        return copyLink(entry.filePath(), target);
    if (isFolder(entry))
        return QDir().mkpath(target) && copyDir(entry.filePath(), target, overwrite);
    return entry.isFile() && QFile::copy(entry.filePath(), target);
}

#include "updater/folders.h"

#include "platform/platform.h"

#include <QDebug>
#include <QDir>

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

bool failsToCopy(const QFileInfo &entry, const QString &reason)
{
    qDebug().noquote() << "Cannot copy" << entry.filePath() + ':' << reason;
    return false;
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

constexpr qint64 chunkSize = 65536;

bool haveSameContent(const QString &one, const QString &other)
{
    QFile first(one);
    QFile second(other);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        const QByteArray chunk = first.read(chunkSize);
        if (chunk.isEmpty() || chunk != second.read(chunkSize))
            return false;
    }
    return second.atEnd();
}

// On Windows a file in use cannot be removed, yet it may be just what the copy would make: a program that was never
// replaced, started again while its update failed.
bool isCopyOf(const QFileInfo &entry, const QString &target)
{
    const QFileInfo copy(target);
    return entry.isFile() && copy.isFile() && !isLink(entry) && !isLink(copy)
           && copy.permissions() == entry.permissions() && haveSameContent(entry.filePath(), target);
}

bool copyFile(const QFileInfo &entry, const QString &target, bool ownerAlone)
{
    QFile source(entry.filePath());
    QFile copy(target);
    if (!source.open(QIODevice::ReadOnly))
        return failsToCopy(entry, source.errorString());
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failsToCopy(entry, copy.errorString());
    // A new file takes what its folder allows; before it holds anything, nobody else may open it.
    if (ownerAlone && !platform::restrictToOwner(target)) {
        copy.remove();
        return failsToCopy(entry, "cannot make " + target + " the owner's alone");
    }
    if (!copyContent(source, copy)) {
        const QString reason = copy.error() != QFile::NoError ? copy.errorString() : source.errorString();
        copy.remove();
        return failsToCopy(entry, reason);
    }
    return ownerAlone || copy.setPermissions(entry.permissions()) || failsToCopy(entry, copy.errorString());
}

} // namespace

QFileInfoList entriesOf(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::DirsLast);
}

bool removeEntry(const QString &path)
{
    return platform::removeEntirely(path);
}

bool makeEmptyFolder(const QString &path)
{
    return removeEntry(path) && QDir().mkpath(path);
}

bool writeWhole(QFile &file, const char *data, qint64 size)
{
    // After a short write the next one fails, and only a failed write tells the reason.
    for (qint64 written = 0; written < size;) {
        const qint64 now = file.write(data + written, size - written);
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

bool copyContent(QIODevice &source, QFile &target)
{
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (qint64 size = source.read(chunk.data(), chunkSize); size != 0; size = source.read(chunk.data(), chunkSize)) {
        if (size < 0 || !writeWhole(target, chunk.constData(), size))
            return false;
    }
    return true;
}

bool Copy::copyDir(const QString &source, const QString &target, Manner manner)
{
    // A folder that cannot be read would pass for an empty one.
    if (!QFileInfo(source).isDir() || !QDir(source).isReadable() || !QFileInfo(target).isDir()) {
        qDebug().noquote() << "Cannot copy the folder" << source << "into" << target;
        return false;
    }
    bool copied = true;
    for (const QFileInfo &entry : entriesOf(source)) {
        copied = copyEntry(entry, target, manner) && copied;
        if (!copied && !manner.pastFailures)
            return false;
    }
    return copied;
}

bool Copy::copyEntry(const QFileInfo &entry, const QString &targetFolder, Manner manner)
{
    const QString target = targetFolder + '/' + entry.fileName();
    const bool merging = isFolder(entry) && isFolder(target);
    if (isTaken(target) && !merging) {
        if (!manner.overwrite)
            return true;
        if (!removeEntry(target))
            return (!manner.ownerAlone && isCopyOf(entry, target)) || failsToCopy(entry, "cannot remove " + target);
    }

    if (isLink(entry))
        return copyLink(entry.filePath(), target) || failsToCopy(entry, "cannot make the link " + target);
    if (isFolder(entry)) {
        if (!QDir().mkpath(target))
            return failsToCopy(entry, "cannot make the folder " + target);
        return copyDir(entry.filePath(), target, manner);
    }
    if (!entry.isFile())
        return failsToCopy(entry, "not a regular file");
    return copyFile(entry, target, manner.ownerAlone);
}

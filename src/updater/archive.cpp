#include "updater/archive.h"

#include "updater/folders.h"
#include "updater/user_data.h"

#include <QDebug>
#include <QDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>

namespace {

// Some archivers write the separator of Windows.
QString pathOf(const QuaZipFileInfo64 &entry)
{
    return QString(entry.name).replace('\\', '/');
}

bool isSafeEntry(const QuaZipFileInfo64 &entry)
{
    return !entry.isSymbolicLink() && staysInside(entry.name);
}

bool isFolderEntry(const QuaZipFileInfo64 &entry)
{
    return pathOf(entry).endsWith('/');
}

QString zipError(int code)
{
    return "error " + QString::number(code) + " of the archive";
}

// Why the current entry could not be written to `path`; nothing when it was.
QString extractCurrentFile(QuaZip &zip, const QString &path, QFile::Permissions permissions)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return "cannot make its folder";
    QuaZipFile source(&zip);
    if (!source.open(QIODevice::ReadOnly))
        return zipError(source.getZipError());
    QFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return target.errorString();
    const bool copied = copyContent(source, target);
    // Closing compares the checksum, but only of an entry that was read to its end.
    const bool complete = target.pos() == source.usize();
    source.close();
    if (!copied && target.error() != QFile::NoError)
        return target.errorString();
    if (!copied || !complete || source.getZipError() != UNZ_OK)
        return "damaged in the archive";
    // An archive made on Windows carries no permissions.
    if (permissions && !target.setPermissions(permissions))
        return target.errorString();
    return {};
}

// zip marks no name as UTF-8, and Windows would read it in its own code page. The maker writes names in UTF-8.
bool openArchive(QuaZip &zip)
{
    zip.setFileNameCodec("UTF-8");
    return zip.open(QuaZip::mdUnzip);
}

bool failsToExtract(const QString &what, const QString &reason)
{
    qDebug().noquote() << "Cannot extract" << what + ':' << reason;
    return false;
}

} // namespace

// A ":" names a drive, or a stream of another file.
bool staysInside(const QString &path)
{
    const QString tidy = QString(path).replace('\\', '/');
    return !tidy.startsWith('/') && !tidy.contains(':') && !tidy.split('/').contains("..");
}

bool isSafeArchive(const QString &archive)
{
    QuaZip zip(archive);
    if (!openArchive(zip))
        return false;
    const QList<QuaZipFileInfo64> entries = zip.getFileInfoList64();
    return !entries.isEmpty() && std::all_of(entries.begin(), entries.end(), isSafeEntry);
}

bool extractPrograms(const QString &archive, const QString &folder)
{
    QuaZip zip(archive);
    if (!openArchive(zip))
        return failsToExtract(archive, zipError(zip.getZipError()));

    // Emptied but for the user's data, which the archive may name in any way that opens it.
    const UserData userData(folder);
    bool hasFiles = false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 entry;
        if (!zip.getCurrentFileInfo(&entry))
            return failsToExtract(archive, zipError(zip.getZipError()));
        const QString path = QDir::cleanPath(pathOf(entry));
        if (userData.holds(path))
            continue;

        const QString target = folder + '/' + path;
        if (isFolderEntry(entry)) {
            if (!QDir().mkpath(target))
                return failsToExtract(path, "cannot make the folder");
            continue;
        }
        if (const QString failure = extractCurrentFile(zip, target, entry.getPermissions()); !failure.isEmpty())
            return failsToExtract(path, failure);
        hasFiles = true;
    }
    if (zip.getZipError() != UNZ_OK)
        return failsToExtract(archive, zipError(zip.getZipError()));
    return hasFiles || failsToExtract(archive, "it holds no program");
}

QStringList filesIn(const QString &archive)
{
    QuaZip zip(archive);
    if (!openArchive(zip))
        return {};
    QStringList files;
    for (const QuaZipFileInfo64 &entry : zip.getFileInfoList64()) {
        if (!isFolderEntry(entry))
            files << QDir::cleanPath(pathOf(entry));
    }
    return files;
}

std::optional<QByteArray> readTopFile(const QString &archive, const QString &name, qint64 limit)
{
    QuaZip zip(archive);
    if (!openArchive(zip))
        return std::nullopt;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 entry;
        if (!zip.getCurrentFileInfo(&entry) || isFolderEntry(entry) || QDir::cleanPath(pathOf(entry)) != name)
            continue;
        QuaZipFile file(&zip);
        if (entry.uncompressedSize > quint64(limit) || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The size in the archive's directory is only what it says.
        const QByteArray content = file.read(limit + 1);
        file.close();
        if (content.size() > limit || file.getZipError() != UNZ_OK)
            return std::nullopt;
        return content;
    }
    return std::nullopt;
}

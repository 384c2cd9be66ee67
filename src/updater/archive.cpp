#include "updater/archive.h"

#include "updater/user_data.h"

#include <QDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>

namespace {

constexpr qint64 chunkSize = 65536;

// Some archivers write the separator of Windows.
QString pathOf(const QuaZipFileInfo64 &entry)
{
    return QString(entry.name).replace('\\', '/');
}

// A ":" names a drive, or a stream of another file.
bool staysInside(const QuaZipFileInfo64 &entry)
{
    const QString path = pathOf(entry);
    return !entry.isSymbolicLink() && !path.startsWith('/') && !path.contains(':') && !path.split('/').contains("..");
}

bool copyContent(QuaZipFile &source, QFile &target)
{
    for (QByteArray chunk = source.read(chunkSize); !chunk.isEmpty(); chunk = source.read(chunkSize)) {
        if (target.write(chunk) != chunk.size())
            return false;
    }
    // Closing compares the checksum, but only of an entry that was read to its end.
    const bool complete = target.pos() == source.usize();
    source.close();
    return complete && source.getZipError() == UNZ_OK && target.flush();
}

bool extractCurrentFile(QuaZip &zip, const QString &path, QFile::Permissions permissions)
{
    QuaZipFile source(&zip);
    QFile target(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !source.open(QIODevice::ReadOnly)
        || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // An archive made on Windows carries no permissions.
    return copyContent(source, target) && (!permissions || target.setPermissions(permissions));
}

} // namespace

bool isSafeArchive(const QString &archive)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    const QList<QuaZipFileInfo64> entries = zip.getFileInfoList64();
    return !entries.isEmpty() && std::all_of(entries.begin(), entries.end(), staysInside);
}

bool extractPrograms(const QString &archive, const QString &folder)
{
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
        return false;

    bool hasFiles = false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 entry;
        if (!zip.getCurrentFileInfo(&entry))
            return false;
        const QString path = QDir::cleanPath(pathOf(entry));
        if (isUserData(path.section('/', 0, 0)))
            continue;

        const QString target = folder + '/' + path;
        const bool isFile = !pathOf(entry).endsWith('/');
        if (!(isFile ? extractCurrentFile(zip, target, entry.getPermissions()) : QDir().mkpath(target)))
            return false;
        hasFiles |= isFile;
    }
    return hasFiles && zip.getZipError() == UNZ_OK;
}

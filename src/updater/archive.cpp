#include "updater/archive.h"

#include "updater/entry_path.h"
#include "updater/folders.h"
#include "updater/user_data.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>

namespace {

bool isFolderEntry(const QuaZipFileInfo64 &entry)
{
    return entry.name.endsWith('/');
}

// Where the entry is extracted to, below the folder.
QString pathOf(const QuaZipFileInfo64 &entry)
{
    return isFolderEntry(entry) ? entry.name.chopped(1) : entry.name;
}

bool isSafeEntry(const QuaZipFileInfo64 &entry)
{
    return !entry.isSymbolicLink() && isWrittenAsOpened(pathOf(entry));
}

struct OpenArchive
{
    explicit OpenArchive(const QByteArray &archive)
    {
        buffer.setData(archive);
        // zip marks no name as UTF-8, and Windows would read it in its own code page. The maker writes names in UTF-8.
        zip.setFileNameCodec("UTF-8");
        isOpen = zip.open(QuaZip::mdUnzip);
    }

    QBuffer buffer;
    QuaZip zip{&buffer};
    bool isOpen = false;
};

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

bool failsToExtract(const QString &what, const QString &reason)
{
    qDebug().noquote() << "Cannot extract" << what + ':' << reason;
    return false;
}

} // namespace

bool isSafeArchive(const QByteArray &archive)
{
    OpenArchive opened(archive);
    if (!opened.isOpen)
        return false;
    const QList<QuaZipFileInfo64> entries = opened.zip.getFileInfoList64();
    return !entries.isEmpty() && std::all_of(entries.begin(), entries.end(), isSafeEntry);
}

bool extractPrograms(const QByteArray &archive, const QString &folder)
{
    OpenArchive opened(archive);
    QuaZip &zip = opened.zip;
    if (!opened.isOpen)
        return failsToExtract("the archive", zipError(zip.getZipError()));

    // Emptied but for the user's data, which the archive may name in any way that opens it.
    const UserData userData(folder);
    bool hasFiles = false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 entry;
        if (!zip.getCurrentFileInfo(&entry))
            return failsToExtract("the archive", zipError(zip.getZipError()));
        const QString path = pathOf(entry);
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
        return failsToExtract("the archive", zipError(zip.getZipError()));
    return hasFiles || failsToExtract("the archive", "it holds no program");
}

QStringList filesIn(const QByteArray &archive)
{
    OpenArchive opened(archive);
    if (!opened.isOpen)
        return {};
    QStringList files;
    for (const QuaZipFileInfo64 &entry : opened.zip.getFileInfoList64()) {
        if (!isFolderEntry(entry))
            files << pathOf(entry);
    }
    return files;
}

std::optional<QByteArray> readTopFile(const QByteArray &archive, const QString &name, qint64 limit)
{
    OpenArchive opened(archive);
    QuaZip &zip = opened.zip;
    if (!opened.isOpen)
        return std::nullopt;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 entry;
        if (!zip.getCurrentFileInfo(&entry) || isFolderEntry(entry) || pathOf(entry) != name)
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

bool readsArchives()
{
    const QByteArray content = QByteArray("compressed ").repeated(100);
    QBuffer packed;
    {
        QuaZip zip(&packed);
        QuaZipFile file(&zip);
        if (!zip.open(QuaZip::mdCreate)
            || !file.open(QIODevice::WriteOnly, QuaZipNewInfo("probe"), nullptr, 0, Z_DEFLATED, Z_BEST_SPEED)
            || file.write(content) != content.size())
            return false;
        file.close();
        zip.close();
        if (file.getZipError() != UNZ_OK || zip.getZipError() != UNZ_OK)
            return false;
    }
    return isSafeArchive(packed.data()) && readTopFile(packed.data(), "probe", content.size()) == content;
}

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
#include <quazip/unzip.h>

#include <algorithm>
#include <vector>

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

// The bytes of one entry in the archive: its local header, its data and the descriptor after them.
struct Span
{
    quint64 start;
    quint64 end;
};

// Where the archive's own reader finds the current entry; nothing if that is not inside the archive.
std::optional<Span> spanOfCurrent(QuaZip &zip, quint64 archiveSize)
{
    const unzFile file = zip.getUnzFile();
    unz_file_info64 info = {};
    int method = 0;
    int level = 0;
    // Opened raw, nothing is inflated. Opening compares the local header with the directory's, the name's length too.
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || unzOpenCurrentFile2(file, &method, &level, 1) != UNZ_OK)
        return std::nullopt;
    const quint64 data = unzGetCurrentFileZStreamPos64(file);
    const int localExtra = unzGetLocalExtrafield(file, nullptr, 0);
    unzCloseCurrentFile(file);

    constexpr quint64 localHeaderSize = 30;
    // Data whose size was not known when it was written is followed by a descriptor of 12 bytes or more.
    constexpr quint64 smallestDescriptor = 12;
    const quint64 header = localHeaderSize + info.size_filename + quint64(std::max(localExtra, 0));
    if (localExtra < 0 || data < header || data > archiveSize || info.compressed_size > archiveSize - data)
        return std::nullopt;
    const quint64 descriptor = (info.flag & 8) != 0 ? smallestDescriptor : 0;
    return Span{data - header, data + info.compressed_size + descriptor};
}

// Entries that share bytes would make a small archive inflate without end.
bool anyShareBytes(std::vector<Span> spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span &one, const Span &other) { return one.start < other.start; });
    quint64 reached = 0;
    for (const Span &span : spans) {
        if (span.start < reached)
            return true;
        reached = std::max(reached, span.end);
    }
    return false;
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

constexpr qint64 chunkSize = 65536;
/// A file takes whole clusters of a disk, which are 64 KiB at the most.
constexpr qint64 largestCluster = 65536;

// Closing compares the checksum, but only of an entry that was read to its end.
bool closesWhole(QuaZipFile &entry, qint64 bytesRead)
{
    const bool complete = bytesRead == entry.usize();
    entry.close();
    return complete && entry.getZipError() == UNZ_OK;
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
    const bool whole = closesWhole(source, target.pos());
    if (!copied && target.error() != QFile::NoError)
        return target.errorString();
    if (!copied || !whole)
        return "damaged in the archive";
    // An archive made on Windows carries no permissions.
    if (permissions && !target.setPermissions(permissions))
        return target.errorString();
    return {};
}

// Why the entries cannot be extracted as they are named and laid out, if they cannot. Reads no entry's data.
QString layoutProblem(QuaZip &zip, quint64 archiveSize)
{
    std::vector<Span> spans;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        if (spans.size() == mostArchiveEntries)
            return "the archive holds more than " + QString::number(mostArchiveEntries) + " entries";
        QuaZipFileInfo64 entry;
        if (!zip.getCurrentFileInfo(&entry))
            return "the archive cannot be read";
        if (!isSafeEntry(entry))
            return "the archive holds a link or an entry that is not written as the system opens it: " + entry.name;
        const auto span = spanOfCurrent(zip, archiveSize);
        if (!span)
            return entry.name + " is not in the archive where its headers say";
        spans.push_back(*span);
    }
    if (zip.getZipError() != UNZ_OK)
        return "the archive cannot be read";
    if (spans.empty())
        return "the archive holds no entry";
    if (anyShareBytes(spans))
        return "entries of the archive share bytes";
    return {};
}

bool failsToExtract(const QString &what, const QString &reason)
{
    qDebug().noquote() << "Cannot extract" << what + ':' << reason;
    return false;
}

} // namespace

ArchiveCheck checkArchive(const QByteArray &archive)
{
    OpenArchive opened(archive);
    QuaZip &zip = opened.zip;
    if (!opened.isOpen)
        return {"the archive cannot be read"};
    if (QString problem = layoutProblem(zip, quint64(archive.size())); !problem.isEmpty())
        return {problem};

    // The sizes in the archive are only what it says: what counts is what comes out.
    ArchiveCheck check;
    qint64 inflated = 0;
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile entry(&zip);
        const QString name = zip.getCurrentFileName();
        if (!entry.open(QIODevice::ReadOnly))
            return {name + " cannot be read in the archive"};
        qint64 size = 0;
        qint64 read = 0;
        while ((read = entry.read(chunk.data(), chunkSize)) > 0) {
            size += read;
            if (inflated + size > largestExtraction)
                return {"the archive holds more than " + QString::number(largestExtraction >> 20) + " MiB"};
        }
        if (read < 0 || !closesWhole(entry, size))
            return {name + " is damaged in the archive"};
        inflated += size;
        check.spaceTaken += std::max((size + largestCluster - 1) / largestCluster, qint64(1)) * largestCluster;
    }
    if (zip.getZipError() != UNZ_OK)
        return {"the archive cannot be read"};
    return check;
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
    return checkArchive(packed.data()).problem.isEmpty()
           && readTopFile(packed.data(), "probe", content.size()) == content;
}

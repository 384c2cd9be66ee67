#pragma once

#include <QStringList>

#include <optional>

// An archive is read from the bytes that were checked, never again from its file.

/// What a release's archive may hold. The booth's release of today holds 31 entries and 36 MB as extracted; each entry
/// costs this update and the next the time to write, back up and remove a file, some 15 ms under Wine.
inline constexpr int mostArchiveEntries = 1024;
inline constexpr qint64 largestExtraction = qint64(512) << 20;

/// What the check of an archive found.
struct ArchiveCheck
{
    /// Why it may not be extracted; empty when it may.
    QString problem;
    /// What its files take on a disk once extracted, counted by inflating them.
    qint64 spaceTaken = 0;
};

/// Reads the whole ZIP archive as its extraction would, writing nothing. It may be extracted if it can be read and
/// holds at least one entry and at most `mostArchiveEntries`, none of them a link, each written as it opens
/// (entry_path.h), so that nothing could lead out of the folder it is extracted into or land elsewhere than checked;
/// if no two entries share a byte, so that each byte is inflated once; and if every entry inflates whole and
/// undamaged, to `largestExtraction` bytes at most in all, whatever the sizes that the archive gives.
ArchiveCheck checkArchive(const QByteArray &archive);

/// Extracts everything but the user's data from a checked archive, replacing no file.
/// False if there is no file to extract, or at the first entry that fails; what was written until then stays.
bool extractPrograms(const QByteArray &archive, const QString &folder);

/// The paths of the files in a checked archive, as they are extracted.
QStringList filesIn(const QByteArray &archive);

/// The content of a file at the top of a checked archive; nothing if it is not there or larger than `limit` bytes.
std::optional<QByteArray> readTopFile(const QByteArray &archive, const QString &name, qint64 limit);

/// Whether an archive packed here, with a compressed file, reads back whole: what an update needs of QuaZip and zlib.
bool readsArchives();

#pragma once

#include <QStringList>

#include <optional>

// An archive is read from the bytes that were checked, never again from its file.

/// Whether the ZIP archive can be read and has no link, and each entry is written as it opens (entry_path.h): nothing
/// that could lead out of the folder it is extracted into, or land elsewhere than checked.
bool isSafeArchive(const QByteArray &archive);

/// Extracts everything but the user's data from a safe archive, replacing no file.
/// False if there is no file to extract, or at the first entry that fails; what was written until then stays.
bool extractPrograms(const QByteArray &archive, const QString &folder);

/// The paths of the files in a safe archive, as they are extracted.
QStringList filesIn(const QByteArray &archive);

/// The content of a file at the top of a safe archive; nothing if it is not there or larger than `limit` bytes.
std::optional<QByteArray> readTopFile(const QByteArray &archive, const QString &name, qint64 limit);

/// Whether an archive packed here, with a compressed file, reads back whole: what an update needs of QuaZip and zlib.
bool readsArchives();

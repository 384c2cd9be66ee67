#pragma once

#include <QStringList>

#include <optional>

/// Whether a path that an archive or list.txt names stays in the folder that it is relative to: no absolute path, no
/// drive or stream (a ":"), no "..", and a backslash is a separator as on Windows.
bool staysInside(const QString &path);

/// Whether the ZIP archive can be read and has no link, no absolute path and no "..": nothing that could lead out of
/// the folder it is extracted into.
bool isSafeArchive(const QString &archive);

/// Extracts everything but the user's data from a safe archive, replacing no file.
/// False if there is no file to extract, or at the first entry that fails; what was written until then stays.
bool extractPrograms(const QString &archive, const QString &folder);

/// The paths of the files in a safe archive, as they are extracted.
QStringList filesIn(const QString &archive);

/// The content of a file at the top of a safe archive; nothing if it is not there or larger than `limit` bytes.
std::optional<QByteArray> readTopFile(const QString &archive, const QString &name, qint64 limit);

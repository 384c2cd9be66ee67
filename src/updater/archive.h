#pragma once

class QString;

/// Whether the ZIP archive can be read and has no link, no absolute path and no "..": nothing that could lead out of
/// the folder it is extracted into.
bool isSafeArchive(const QString &archive);

/// Extracts everything but the user's data from a safe archive, replacing no file.
/// False if there is no file to extract, or at the first entry that fails; what was written until then stays.
bool extractPrograms(const QString &archive, const QString &folder);

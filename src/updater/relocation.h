#pragma once

#include <QString>

#include <optional>

struct UpdaterPaths;

/// Copies what the installation's list.txt names into the temporary folder and starts "tarv" there, because a program
/// cannot replace the files it runs from. True once the copy says that it runs; false, with the reason in the log, when
/// the list is unfit, a copy fails or the copy does not come up.
bool relocateToTemp(const UpdaterPaths &paths, const QString &archiveAddress);

/// Makes the copy that the next update of `installDir` will make, as `relocateToTemp` does but in a folder of its own
/// beside "TarvUpdater", and has it answer a probe there. The folder goes afterwards. The version that the copy
/// answers with; nothing, with the reason in the log, when the copy cannot be made or does not answer.
std::optional<QString> rehearseRelocation(const UpdaterPaths &paths, const QString &installDir);

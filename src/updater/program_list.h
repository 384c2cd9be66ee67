#pragma once

#include "platform/platform.h"

#include <QStringList>

#include <optional>

/// The booth's list of today is 302 bytes. The first stage makes and copies what it names in the time that Tarvex
/// waits for it: a list this long of folders alone takes it a quarter of a second more under Wine.
inline constexpr qint64 largestProgramList = 16 << 10;

/// What list.txt names: the folders that Updater's copy needs in the temporary folder, and the files of the
/// installation that are copied there.
struct ProgramList
{
    QStringList folders;
    QStringList files;
};

/// "folder*folder:file*file", up to the first NUL; what follows a second ":" is no entry. Nothing without a file
/// section.
std::optional<ProgramList> parseProgramList(const QByteArray &text);

/// Why the list could not take Updater's copy out of `installDir`, or nothing when it can: each entry is written as
/// it opens, as an archive's are (entry_path.h), is none of the user's data and is named once, in any letter case;
/// each file lies in a folder that the list makes, none where it makes a folder, and the copy itself is among them.
QString problemOf(const ProgramList &list, const QString &installDir);

/// Why the list.txt of a release would leave its installation unable to take the next update, or nothing: it must be
/// at the top of the safe archive, pass `problemOf` against the installation that it is to replace, name only files
/// that the archive holds, and make no folder where the archive holds a file.
QString releaseListProblem(const QByteArray &archive, const QString &installDir);

/// Makes `target` anew as a folder for programs to run from, copies the folders and files that the installation's
/// list.txt names into it, and checks its owner and access list once they are there. The folder is held, so that it
/// stays as it is while a program is started from it. Nothing, after saying why, at the first entry that the list
/// should not name or that cannot be made or copied, or when the folder cannot be made or has been changed.
std::optional<platform::ProgramFolder> copyListedPrograms(const QString &installDir, const QString &target);

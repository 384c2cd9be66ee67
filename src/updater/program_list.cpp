#include "updater/program_list.h"

#include "platform/platform.h"
#include "updater/archive.h"
#include "updater/entry_path.h"
#include "updater/folders.h"
#include "updater/user_data.h"

#include <QDebug>
#include <QDir>
#include <QSet>

namespace {

constexpr char listName[] = "list.txt";

QString entryProblem(const QString &entry, const UserData &userData)
{
    if (!isWrittenAsOpened(entry))
        return "leads out of its folder, or is not written as the system opens it";
    if (userData.holds(entry))
        return "is the user's data";
    return {};
}

// Making a folder makes those above it.
QSet<QString> foldersMadeBy(const QStringList &folders)
{
    QSet<QString> made;
    for (QString folder : folders) {
        for (; !folder.isEmpty(); folder = folder.section('/', 0, -2))
            made.insert(folder);
    }
    return made;
}

// Windows opens a name in any letter case, so names that differ in case alone are one entry there.
QString folded(const QString &entry)
{
    return entry.toCaseFolded();
}

// A folder made where a file is to go keeps the copy from having that file, and it would lack it at every update.
QString clashOf(const QStringList &files, const QSet<QString> &folders)
{
    QSet<QString> made;
    for (const QString &folder : folders)
        made.insert(folded(folder));
    for (const QString &file : files) {
        if (made.contains(folded(file)))
            return file;
    }
    return {};
}

QString repeatedIn(const QStringList &entries)
{
    QSet<QString> seen;
    for (const QString &entry : entries) {
        if (seen.contains(folded(entry)))
            return entry;
        seen.insert(folded(entry));
    }
    return {};
}

std::optional<ProgramList> readProgramList(const QString &installDir)
{
    QFile file(installDir + '/' + listName);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "Cannot read" << file.fileName() + ':' << file.errorString();
        return std::nullopt;
    }
    const QByteArray text = file.read(largestProgramList + 1);
    auto list = text.size() <= largestProgramList ? parseProgramList(text) : std::nullopt;
    if (!list)
        qDebug().noquote() << file.fileName() << "is larger than a list or has no file section";
    return list;
}

std::nullopt_t failsToRelocate(const QString &reason)
{
    qDebug().noquote() << "Cannot copy Updater out of the installation:" << reason;
    return std::nullopt;
}

} // namespace

std::optional<ProgramList> parseProgramList(const QByteArray &text)
{
    const QStringList sections = QString::fromUtf8(text.constData()).split(':');
    if (sections.size() < 2)
        return std::nullopt;
    return ProgramList{sections[0].split('*', Qt::SkipEmptyParts), sections[1].split('*', Qt::SkipEmptyParts)};
}

QString problemOf(const ProgramList &list, const QString &installDir)
{
    const UserData userData(installDir);
    for (const QString &entry : list.folders + list.files) {
        if (const QString problem = entryProblem(entry, userData); !problem.isEmpty())
            return "list.txt names " + entry + ", which " + problem;
    }
    const QSet<QString> folders = foldersMadeBy(list.folders);
    if (const QString clash = clashOf(list.files, folders); !clash.isEmpty())
        return "list.txt names " + clash + " as a folder and as a file";
    if (const QString repeated = repeatedIn(list.folders + list.files); !repeated.isEmpty())
        return "list.txt names " + repeated + " twice";
    for (const QString &file : list.files) {
        const QString folder = file.section('/', 0, -2);
        if (!folder.isEmpty() && !folders.contains(folder))
            return "list.txt names " + file + " in a folder that it does not name";
    }
    const QString copy = QFileInfo(platform::programPath(".", "tarv")).fileName();
    if (!list.files.contains(copy))
        return "list.txt does not name " + copy;
    return {};
}

QString releaseListProblem(const QByteArray &archive, const QString &installDir)
{
    const auto text = readTopFile(archive, listName, largestProgramList);
    const auto list = text ? parseProgramList(*text) : std::nullopt;
    if (!list)
        return "the release has no list.txt of at most " + QString::number(largestProgramList >> 10)
               + " KiB with a file section";
    if (const QString problem = problemOf(*list, installDir); !problem.isEmpty())
        return problem;
    const QStringList files = filesIn(archive);
    const QSet<QString> held(files.begin(), files.end());
    for (const QString &file : list->files) {
        if (!held.contains(file))
            return "list.txt names " + file + ", which the release lacks";
    }
    if (const QString clash = clashOf(files, foldersMadeBy(list->folders)); !clash.isEmpty())
        return "list.txt names " + clash + " as a folder, which the release holds as a file";
    return {};
}

std::optional<platform::ProgramFolder> copyListedPrograms(const QString &installDir, const QString &target)
{
    const auto list = readProgramList(installDir);
    if (!list)
        return std::nullopt;
    if (const QString problem = problemOf(*list, installDir); !problem.isEmpty())
        return failsToRelocate(problem);
    if (!removeEntry(target))
        return failsToRelocate("cannot remove " + target);
    // Whoever makes the folder could put a library of their own in it first.
    platform::ProgramFolder folder(target);
    if (!folder.isMade())
        return failsToRelocate("cannot make " + target + " a folder that only administrators may change");
    for (const QString &subfolder : list->folders) {
        if (!QDir().mkpath(target + '/' + subfolder))
            return failsToRelocate("cannot make " + target + '/' + subfolder);
    }
    for (const QString &file : list->files) {
        QFile source(installDir + '/' + file);
        if (!QFileInfo(source).isFile())
            return failsToRelocate(source.fileName() + " is not there");
        if (!source.copy(target + '/' + file))
            return failsToRelocate(source.fileName() + ": " + source.errorString());
    }
    if (!folder.isIntact())
        return failsToRelocate(target + " is no longer the folder that was made for it");
    return folder;
}

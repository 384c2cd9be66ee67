#include "updater/relocation.h"

#include "updater/folders.h"
#include "updater/handover.h"
#include "updater/updater_paths.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// "folder*folder:file*file", up to the first NUL.
QStringList readSections(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll().constData()).split(':');
}

} // namespace

bool relocateToTemp(const QString &archiveAddress)
{
    const QString installDir = QCoreApplication::applicationDirPath();
    const QStringList sections = readSections(installDir + "/list.txt");
    if (sections.size() < 2)
        return false;

    const QString target = UpdaterPaths::relocatedFolder();
    makeEmptyFolder(target);
    for (const QString &folder : sections[0].split('*', Qt::SkipEmptyParts))
        QDir().mkpath(target + '/' + folder);
    for (const QString &file : sections[1].split('*', Qt::SkipEmptyParts))
        QFile::copy(installDir + '/' + file, target + '/' + file);
    return startSecondStage(target, archiveAddress, installDir);
}

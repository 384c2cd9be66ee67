#include "updater/relocation.h"

#include "updater/handover.h"
#include "updater/program_list.h"
#include "updater/updater_paths.h"

#include <QCoreApplication>

bool relocateToTemp(const QString &archiveAddress)
{
    const QString installDir = QCoreApplication::applicationDirPath();
    const QString target = UpdaterPaths::relocatedFolder();
    if (!copyListedPrograms(installDir, target))
        return false;
    return startSecondStage(target, archiveAddress, installDir);
}

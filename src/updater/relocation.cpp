#include "updater/relocation.h"

#include "platform/platform.h"
#include "updater/handover.h"
#include "updater/program_list.h"
#include "updater/updater_paths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTemporaryDir>

#include <memory>

bool relocateToTemp(const UpdaterPaths &paths, const QString &archiveAddress)
{
    const QString installDir = QCoreApplication::applicationDirPath();
    const QString target = paths.relocatedFolder();
    if (!copyListedPrograms(installDir, target))
        return false;
    return startSecondStage(paths, target, archiveAddress, installDir);
}

// The copy that runs this update may run from "TarvUpdater", and another installation's update may use the same
// temporary folder.
std::optional<QString> rehearseRelocation(const UpdaterPaths &paths, const QString &installDir)
{
    const auto trial =
        paths.tempPath.isEmpty() ? nullptr : std::make_unique<QTemporaryDir>(paths.trialFolderTemplate());
    if (!trial || !trial->isValid()) {
        qDebug().noquote() << "Cannot make a folder to try the next update's copy of Updater in";
        return std::nullopt;
    }
    if (!copyListedPrograms(installDir, trial->path()))
        return std::nullopt;
    return answersProbe(platform::programPath(trial->path(), "tarv"));
}

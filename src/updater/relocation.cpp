#include "updater/relocation.h"

#include "platform/platform.h"
#include "updater/folders.h"
#include "updater/handover.h"
#include "updater/program_list.h"
#include "updater/updater_paths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUuid>

bool relocateToTemp(const UpdaterPaths &paths, const QString &archiveAddress)
{
    const QString installDir = QCoreApplication::applicationDirPath();
    // Held until the copy says that it runs; its running files keep the folder where it is from then on.
    const auto folder = copyListedPrograms(installDir, paths.relocatedFolder());
    return folder && startSecondStage(paths, folder->path(), archiveAddress, installDir);
}

// The copy that runs this update may run from "TarvUpdater", and another installation's update may use the same
// temporary folder.
std::optional<QString> rehearseRelocation(const UpdaterPaths &paths, const QString &installDir)
{
    if (paths.tempPath.isEmpty()) {
        qDebug().noquote() << "Cannot make a folder to try the next update's copy of Updater in";
        return std::nullopt;
    }
    const QString trial = paths.trialFolder(QUuid::createUuid().toString(QUuid::Id128).left(12));
    auto folder = copyListedPrograms(installDir, trial);
    const auto answered = folder ? answersProbe(platform::programPath(trial, "tarv")) : std::nullopt;
    folder.reset();
    if (!removeEntry(trial))
        qDebug().noquote() << "Cannot remove" << trial;
    return answered;
}

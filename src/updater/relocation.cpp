#include "updater/relocation.h"

#include "platform/platform.h"
#include "updater/folders.h"
#include "updater/handover.h"
#include "updater/program_list.h"
#include "updater/updater_paths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUuid>

bool relocateToTemp(const QString &archiveAddress)
{
    const QString installDir = QCoreApplication::applicationDirPath();
    // Held until the copy says that it runs; its running files keep the folder where it is from then on.
    const auto folder = copyListedPrograms(installDir, UpdaterPaths::relocatedFolder());
    return folder && startSecondStage(folder->path(), archiveAddress, installDir);
}

// The copy that runs this update may run from "TarvUpdater", and another installation's update may use the same
// temporary folder.
bool rehearseRelocation(const QString &installDir)
{
    if (UpdaterPaths::tempPath.isEmpty()) {
        qDebug().noquote() << "Cannot make a folder to try the next update's copy of Updater in";
        return false;
    }
    const QString trial = UpdaterPaths::trialFolder(QUuid::createUuid().toString(QUuid::Id128).left(12));
    auto folder = copyListedPrograms(installDir, trial);
    const bool answered = folder && answersProbe(platform::programPath(trial, "tarv"));
    folder.reset();
    if (!removeEntry(trial))
        qDebug().noquote() << "Cannot remove" << trial;
    return answered;
}

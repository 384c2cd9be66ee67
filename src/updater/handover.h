#pragma once

#include <optional>

class QString;
struct UpdaterPaths;

/// How long the first stage waits for the copy that it starts to say that it runs, and Updater for a program of a new
/// version to answer its probe: the copy is the same program file.
inline constexpr int secondStageStarting = 20000;

/// Starts the copy "tarv" in `folder` for the update itself, and waits at most `deadline` milliseconds until it says
/// that it runs. False, with the reason in the log, when it cannot start, ends before that or says nothing in time; a
/// copy that stays silent is ended, so that no update runs on unannounced.
bool startSecondStage(const UpdaterPaths &paths, const QString &folder, const QString &archiveAddress,
                      const QString &installDir, int deadline = secondStageStarting);

/// Tells the first stage of the update of `installDir`, if one waits, that the second stage runs.
void announceSecondStage(const UpdaterPaths &paths, const QString &installDir);

/// The version that `program` says it is once it has started and used what its work needs, if it says so within
/// `deadline` milliseconds; nothing, with the reason in the log, if it does not. The program has ended when this
/// returns, so that it holds none of its files.
std::optional<QString> answersProbe(const QString &program, int deadline = secondStageStarting);

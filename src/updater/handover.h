#pragma once

class QString;

/// How long the first stage waits for the copy that it starts to say that it runs.
inline constexpr int secondStageStarting = 20000;

/// Starts the copy "tarv" in `folder` for the update itself, and waits until it says that it runs. False, with the
/// reason in the log, when it cannot start, ends before that or says nothing in time.
bool startSecondStage(const QString &folder, const QString &archiveAddress, const QString &installDir);

/// Tells the first stage of the update of `installDir`, if one waits, that the second stage runs.
void announceSecondStage(const QString &installDir);

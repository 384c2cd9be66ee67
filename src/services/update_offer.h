#pragma once

#include "services/update_feed.h"

#include <functional>

class AppState;

// What the entries of the feed mean for this installation. A version becomes part of an address, a file name and a
// command line, so an entry whose version is not dotted decimal counts for nothing in any of these.

enum class Betas { Ignored, Included };

/// Whether the newest entry is newer than both the installed and the skipped version.
bool isUpdateDue(const AppState &state, const QList<UpdateVersion> &feed, Betas betas);

/// The entries that are newer than the installed version, in the order of the feed.
QList<UpdateVersion> newerVersions(const AppState &state, const QList<UpdateVersion> &feed);

/// The notes from `chosen` down to the installed version, both included; to the end of the feed if it lacks that one.
QStringList releaseNotes(const AppState &state, const QList<UpdateVersion> &feed, const QString &chosen);

/// Writes the table alone, so the version is still offered until the next start.
Result<> skipVersion(const AppState &state, const QString &version);

/// How long Tarvex waits for Updater to say that the update runs outside the installation.
inline constexpr int handoverTime = 60000;

/// Starts Updater with the address of that version's archive, and tells `done` through the event loop, which runs
/// meanwhile, whether it has handed over to its copy outside the installation. False, with the reason in the log,
/// when it cannot start, fails or does not end within `deadline` milliseconds: then Tarvex must stay. Nothing is
/// told once `context` is gone.
void startUpdater(const AppState &state, const QString &version, int deadline, QObject &context,
                  const std::function<void(bool handedOver)> &done);

/// The folder of Updater: Tarvex's own, unless a test has put it elsewhere.
QString updaterFolder();
void setUpdaterFolder(const QString &folder);

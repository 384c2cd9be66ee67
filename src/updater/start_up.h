#pragma once

#include <QStringList>

/// Gives the application its version, its icon and a font with Georgian letters, and makes the embedded images
/// available.
void prepareUpdater(const QString &version);

/// Why Updater could not install a release here, found by using what that needs: the SQLite driver for the
/// database, QuaZip and zlib for the archive, libsodium for the signatures. Empty when it could.
QString installingProblem();

/// Returns the exit code. The arguments after the program's name choose what happens:
///   none             a warning that updates are started from Tarvex
///   ADDRESS          the first stage, which hands over to a copy outside the installation
///   ADDRESS FOLDER   the second stage, the update itself
int runUpdater(const QStringList &arguments);

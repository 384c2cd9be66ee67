#pragma once

#include <QStringList>

/// Gives the application its icon and a font with Georgian letters, and makes the embedded images available.
void prepareUpdater();

/// Returns the exit code. The arguments after the program's name choose what happens:
///   none             a warning that updates are started from Tarvex
///   ADDRESS          the first stage, which hands over to a copy outside the installation
///   ADDRESS FOLDER   the second stage, the update itself
int runUpdater(const QStringList &arguments);

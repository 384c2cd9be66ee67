#pragma once

#include "support/files.h"

/// Lays this build out in `folder` with `cmake --install`. The test must depend on every program that is installed.
void installPrograms(const QString &folder);

/// Lays out an installation as a booth receives it: on Windows the booth's archive, unpacked in `folder`; elsewhere
/// as `installPrograms` does. On Windows the test must depend on windows_zip.
void installAsBooth(const QString &folder);

/// Puts the programs of the next version, the same programs under NEXT_VERSION, in the place of those named (among
/// "Tarvex", "Updater", "tarv" and "TarvexSetup") in `folder`, which `installPrograms` or `installAsBooth` laid out.
void putNextVersion(const QString &folder, const QStringList &names);

/// As `runProgram`, in the program's own folder, and waits also for whatever it starts detached.
/// `output` is what they all wrote, errors included; `exitCode` is that of the first.
ProgramRun runWithSuccessors(const QString &program, const QStringList &arguments);

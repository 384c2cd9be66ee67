#pragma once

#include "support/files.h"

/// Lays this build out in `folder` with `cmake --install`. The test must depend on every program that is installed.
void installPrograms(const QString &folder);

/// As `runProgram`, in the program's own folder, and waits also for whatever it starts detached.
/// `output` is what they all wrote, errors included; `exitCode` is that of the first.
ProgramRun runWithSuccessors(const QString &program, const QStringList &arguments);

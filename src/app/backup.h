#pragma once

#include "core/result.h"

class AppState;
class QString;

/// Copies the database file to `target`. Never replaces a file, and never leaves half a copy, nor one that others may
/// read. An error in the system's words when no copy is made.
Result<> copyDatabase(AppState &state, const QString &target);

/// Makes today's backup unless there is one, and keeps the three newest. An error, to be shown to the cashier, when
/// the day's copy cannot be made or kept; failures to delete an old copy are passed over.
Result<> backUpDatabase(AppState &state);

#pragma once

class AppState;
class QString;

/// Copies the database file to `target`. Never replaces a file, and never leaves half a copy.
bool copyDatabase(AppState &state, const QString &target);

/// Makes today's backup unless there is one, and keeps the three newest. Failures are passed over.
void backUpDatabase(AppState &state);

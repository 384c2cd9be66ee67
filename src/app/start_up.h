#pragma once

class QString;

/// Gives the application object its version, locale, icon and font.
void prepareApplication(const QString &version);

/// Loads the state, logs a cashier in and runs the main window. Returns the exit code: -1 without a login.
int runTarvex();

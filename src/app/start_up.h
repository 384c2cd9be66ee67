#pragma once

class QString;

/// Gives the application object its version, locale, icon and font.
void prepareApplication(const QString &version);

/// How long a start waits for a Tarvex that is still ending in the same installation, as after an update.
inline constexpr int predecessorEnding = 5000;
inline constexpr char alreadyRunning[] = "პროგრამა ამ საქაღალდეში უკვე გაშვებულია.";

/// Loads the state, logs a cashier in and runs the main window. Returns the exit code: -1 without a login, 1 when
/// Tarvex runs already in the working directory.
int runTarvex();

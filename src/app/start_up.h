#pragma once

class QString;

/// Gives the application object its version, locale, icon and font.
void prepareApplication(const QString &version);

/// Why Tarvex could not do the booth's work here, found by using what it needs: the SQLite driver for the database,
/// and Qt's print support for the receipts. Empty when it could.
QString workingProblem();

/// How long a start waits for a Tarvex that is still ending on the same database, as after an update.
inline constexpr int predecessorEnding = 5000;
inline constexpr char alreadyRunning[] = "პროგრამა ამ ბაზით უკვე გაშვებულია.";
inline constexpr char runningUnknown[] =
    "პროგრამის გაშვება ვერ მოხერხდა: ვერ დადგინდა, უკვე გაშვებულია თუ არა ის ამ ბაზით.";

/// Loads the state, logs a cashier in and runs the main window. Returns the exit code: -1 without a login, 1 when
/// another Tarvex runs on the database of the working directory, or may be running for all that can be learnt.
int runTarvex();

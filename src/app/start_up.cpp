#include "app/start_up.h"

#include "app/login_dialog.h"
#include "app/main_window.h"
#include "core/app_state.h"
#include "platform/installation.h"
#include "platform/platform.h"
#include "platform/probe.h"
#include "res/looks.h"
#include "widgets/message_boxes.h"

#include <QApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QScopedValueRollback>
#include <QScreen>

namespace {

void centreOnPrimaryScreen(QWidget &window)
{
    const QSize room = QGuiApplication::primaryScreen()->size() - window.size();
    window.move(room.width() / 2, room.height() / 2);
}

} // namespace

void prepareApplication(const QString &version)
{
    QCoreApplication::setApplicationVersion(version);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::AnyCountry));
    applyLooks();
}

QString workingProblem()
{
    if (const QString problem = platform::sqliteProblem(); !problem.isEmpty())
        return problem;
    // Asking for the printers loads the plug-in, whether there are any or not.
    QPrinterInfo::availablePrinterNames();
    return platform::hasLoadedPrintSupport() ? QString() : "Qt's print support is not loaded";
}

int runTarvex()
{
    // One desk per database, whatever installation or view of it names it: each would check a payout against
    // balances that the other is changing. A database that cannot be opened is not found, as the state says, and is
    // never used, since its lock is not held; nor is a file put in the place of the locked one while Tarvex runs.
    // Made before the state, the lock is let go after the state has closed the database.
    platform::FileLock database;
    const auto lock = database.take(QDir::current().absoluteFilePath(installation::databaseFile), predecessorEnding);
    switch (lock) {
    case platform::FileLock::HeldElsewhere:
        showWarning(nullptr, box_title::attention, alreadyRunning);
        return EXIT_FAILURE;
    case platform::FileLock::Unknown:
        showWarning(nullptr, box_title::error, runningUnknown);
        return EXIT_FAILURE;
    case platform::FileLock::Taken:
    case platform::FileLock::CannotOpen:
        break;
    }

    AppState state(lock == platform::FileLock::Taken ? AppState::DatabaseFile::Found : AppState::DatabaseFile::Missing,
                   &database);
    const QScopedValueRollback published(appState, &state);
    if (!state.database.isOpen())
        showInformation(nullptr, box_title::error, "ბაზა ვერ მოიძებნა");
    state.load();

    MainWindow window;
    if (UserLoginDlg().exec() != QDialog::Accepted)
        return -1;
    centreOnPrimaryScreen(window);
    window.show();
    return QApplication::exec();
}

#include "app/start_up.h"

#include "app/login_dialog.h"
#include "app/main_window.h"
#include "core/app_state.h"
#include "res/looks.h"
#include "widgets/message_boxes.h"

#include <QApplication>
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

int runTarvex()
{
    AppState state;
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

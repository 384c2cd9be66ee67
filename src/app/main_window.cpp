#include "app/main_window.h"
#include "ui_main_window.h"

#include "app/backup.h"
#include "app/block_screen.h"
#include "app/settings_dialog.h"
#include "app/work_day.h"
#include "core/app_state.h"
#include "core/clock.h"
#include "platform/installation.h"
#include "widgets/message_boxes.h"

#include <QDesktopServices>
#include <QFileDialog>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui_MainWindow>())
{
    ui->setupUi(this);
    setWindowTitle("Tarvex " + QCoreApplication::applicationVersion());
    loadHeader(",");
    guardWorkDay();

    ui->Date->setText(Clock::today().toString(date_format::screen));
    connect(&clock, &DateThread::tick, this, &MainWindow::Showtime);
    clock.start();
}

MainWindow::~MainWindow() = default;

void MainWindow::loadHeader(const QString &separator)
{
    ui->LicenseN->setText(appState->setting(setting::licenseNumber));
    ui->LicenseDate->setText(appState->setting(setting::licenseDate));
    ui->ObjectName->setText(appState->setting(setting::objectName));
    ui->ObjectAdress->setText(appState->setting(setting::objectAddress));
    appState->headerText =
        QStringList{ui->ObjectName->text(), ui->ObjectAdress->text(), ui->LicenseN->text()}.join(separator);
}

void MainWindow::guardWorkDay()
{
    const WorkDayCheck check = openWorkDay(*appState);
    dayOpen = check.open;
    if (dayOpen)
        return;

    auto *blockScreen = new CloseDay(this);
    blockScreen->setDates(check.lastDay.toString(date_format::screen));
    ui->background->addWidget(blockScreen);
    disableWorkButtons();
}

void MainWindow::disableWorkButtons()
{
    for (QWidget *button : {ui->yidvagayidva, ui->kursebisshecvla, ui->Input_Output, ui->informaciisdzieba,
                            ui->shemosavali, ui->formebisgeneracia, ui->btnConfiguration})
        button->setEnabled(false);
}

void MainWindow::applyRights()
{
    const UserRecord &user = appState->currentUser;
    ui->yidvagayidva->setEnabled(user.BUY_CELL);
    ui->kursebisshecvla->setEnabled(user.CURS_CHANGE);
    ui->Input_Output->setEnabled(user.INPUT_OUTPUT);
    ui->informaciisdzieba->setEnabled(user.SEARCH);
    ui->shemosavali->setEnabled(user.INCOME);
    ui->formebisgeneracia->setEnabled(user.REPORTING);
}

// The window is built before the login and first shown after it.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shownOnce || !dayOpen)
        return;
    shownOnce = true;
    applyRights();
}

void MainWindow::Showtime()
{
    ui->Time->setText(Clock::now().toString(date_format::time));
}

void MainWindow::on_btnConfiguration_clicked()
{
    if (Configuration(this).exec() == QDialog::Accepted)
        loadHeader(", ");
}

void MainWindow::on_actionExport_triggered()
{
    const QString target = QFileDialog::getSaveFileName(nullptr, "Export Database", installation::databaseFile);
    if (!target.isEmpty() && copyDatabase(*appState, target))
        showInformation(this, box_title::product, "ბაზის ექსპორტი დასრულდა წარმატებით");
}

void MainWindow::on_actionExit_triggered()
{
    QCoreApplication::quit();
}

void MainWindow::on_action_2_triggered()
{
    if (const QString host = appState->setting(setting::webHost); !host.isEmpty())
        QDesktopServices::openUrl(QUrl("http://" + host + "/help/Tarvex"));
}

#include "app/main_window.h"
#include "ui_main_window.h"

#include "app/backup.h"
#include "app/block_screen.h"
#include "app/settings_dialog.h"
#include "app/work_day.h"
#include "core/app_state.h"
#include "core/clock.h"
#include "core/database.h"
#include "operations/cash_form.h"
#include "operations/exchange_form.h"
#include "operations/rate_bar.h"
#include "operations/sanctions_screen.h"
#include "operations/start_table.h"
#include "platform/installation.h"
#include "platform/platform.h"
#include "reporting/income_screen.h"
#include "reporting/reports_screen.h"
#include "reporting/search_screen.h"
#include "services/about_box.h"
#include "services/contact_form.h"
#include "services/update_dialog.h"
#include "services/update_offer.h"
#include "widgets/message_boxes.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>

namespace {

enum WorkAreaRow { TableRow, ScreenRow, FillerRow };

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui_MainWindow>())
{
    ui->setupUi(this);
    setWindowTitle("Tarvex " + QCoreApplication::applicationVersion());
    loadHeader(",");
    guardWorkDay();

    // The screens ask for more height than the work area has, so the filler comes to lie over their lower edge.
    fillerLabel = new QLabel(this);
    fillerLabel->setMinimumHeight(30);
    fillerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->background->addWidget(fillerLabel, FillerRow, 0);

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
    if (dayOpen) {
        startTable = new MainWidget(this);
        startTable->setMinimumHeight(255);
        ui->background->addWidget(startTable, TableRow, 0);
        return;
    }

    auto *blockScreen = new CloseDay(this);
    blockScreen->setDates(check.lastDay.toString(date_format::screen));
    ui->background->addWidget(blockScreen, TableRow, 0);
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
    checkForUpdatesSilently();
}

void MainWindow::Showtime()
{
    ui->Time->setText(Clock::now().toString(date_format::time));
}

template <typename Screen>
void MainWindow::openScreen(Mode mode, int minimumHeight)
{
    appState->rateEditMode = mode == RatesMode;
    if (mode == currentMode)
        return;
    hidewidget();
    if (startTable)
        startTable->setVisible(mode < SearchMode);

    auto *screen = new Screen(this);
    if constexpr (!std::is_same_v<Screen, TerroristWidg>)
        connect(screen, &Screen::CLICKED, this, &MainWindow::hidewidget);
    screen->setMinimumHeight(minimumHeight);
    ui->background->addWidget(screen, ScreenRow, 0);
    currentScreen = screen;
    currentMode = mode;
}

void MainWindow::hidewidget()
{
    if (currentMode == NoScreen)
        return;
    if (currentMode == RatesMode) {
        if (appState->ratesEdited)
            startTable->saveRates();
        startTable->resetRateColors();
        appState->rateEditMode = appState->ratesEdited = false;
        refreshMainWidget();
    }

    // The screen is still inside the slot that asked to be left.
    currentScreen->hide();
    std::exchange(currentScreen, nullptr)->deleteLater();
    currentMode = NoScreen;
    if (startTable)
        startTable->show();
    if (appState->operationsChanged)
        refreshMainWidget();
}

void MainWindow::refreshMainWidget()
{
    if (startTable)
        startTable->reload();
}

void MainWindow::on_yidvagayidva_clicked()
{
    openScreen<yidvagayidva>(ExchangeMode, 430);
}

void MainWindow::on_kursebisshecvla_clicked()
{
    openScreen<kursebi>(RatesMode, 400);
}

void MainWindow::on_Input_Output_clicked()
{
    openScreen<INPUT_OUTPUT>(CashMode, 450);
}

void MainWindow::on_formebisgeneracia_clicked()
{
    openScreen<FormGenerate>(ReportsMode, 500);
}

void MainWindow::on_informaciisdzieba_clicked()
{
    openScreen<Information>(SearchMode, 800);
}

void MainWindow::on_shemosavali_clicked()
{
    openScreen<Shemosavali>(IncomeMode, 800);
}

void MainWindow::on_TerroristButton_clicked()
{
    openScreen<TerroristWidg>(SanctionsMode, 800);
}

void MainWindow::on_btnConfiguration_clicked()
{
    if (Configuration(this).exec() == QDialog::Accepted)
        loadHeader(", ");
}

// The export never replaces a file, so the dialog asks no question about one: the cashier is told instead.
// An update empties the installation of all but the user's data, so an export is proposed where the receipts go.
void MainWindow::on_actionExport_triggered()
{
    const QString proposed = platform::documentsFolder() + '/' + installation::databaseFile;
    const QString target = QFileDialog::getSaveFileName(nullptr, "Export Database", proposed, {}, nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    if (target.isEmpty())
        return;
    const QString installation = QFileInfo(databaseFile(appState->database)).absolutePath();
    if (platform::isWithin(QFileInfo(target).absolutePath(), installation)) {
        return showWarning(this, box_title::attention,
                           "ბაზის ექსპორტი არ შესრულდა: პროგრამის საქაღალდეს განახლება ასუფთავებს, ამიტომ ასლი მასში "
                           "არ ინახება. აირჩიეთ სხვა საქაღალდე, მაგალითად „დოკუმენტები“.");
    }
    if (QFileInfo::exists(target)) {
        return showWarning(this, box_title::attention,
                           "ამ სახელით ფაილი უკვე არსებობს. ბაზის ექსპორტი არ შესრულდა: არსებული ფაილი არ "
                           "იცვლება, აირჩიეთ სხვა სახელი.");
    }
    if (!copyDatabase(*appState, target))
        return showError(this, {"ბაზის ექსპორტი ვერ მოხერხდა: ფაილი ვერ ჩაიწერა."});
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

void MainWindow::on_actionAbout_triggered()
{
    AboutOrlo().exec();
}

void MainWindow::on_actionContact_triggered()
{
    Contact().exec();
}

void MainWindow::on_actionUpdate_triggered()
{
    auto *reader = new UpdateThread(this);
    connect(reader, &UpdateThread::completed, this, &MainWindow::ShowUpdateDlg);
    connect(reader, &UpdateThread::failed, this, [this] { showError(this, {"განახლების შემოწმება ვერ მოხერხდა."}); });
    reader->run();
}

void MainWindow::checkForUpdatesSilently()
{
    auto *reader = new UpdateThread(this);
    connect(reader, &UpdateThread::completed, this, &MainWindow::CompareVersion);
    reader->run();
}

void MainWindow::ShowUpdateDlg(const QList<UpdateVersion> &list)
{
    if (!isUpdateDue(*appState, list, Betas::Included))
        return showInformation(nullptr, box_title::product, "პროგრამა განახლებულია ბოლო ვერსიამდე.");
    offerUpdate(list);
}

void MainWindow::CompareVersion(const QList<UpdateVersion> &list)
{
    if (isUpdateDue(*appState, list, Betas::Ignored))
        offerUpdate(list);
}

void MainWindow::offerUpdate(const QList<UpdateVersion> &list)
{
    if (UpdateDialog(list, this).exec() == QDialog::Accepted)
        QCoreApplication::exit(0);
}

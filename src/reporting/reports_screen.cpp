#include "reporting/reports_screen.h"
#include "ui_reports_screen.h"

#include "core/clock.h"
#include "printing/printers.h"
#include "reporting/monthly_preview.h"
#include "reporting/operations_dialog.h"
#include "reporting/period_sums.h"
#include "reporting/workbook_buttons.h"
#include "services/smtp_client.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_helpers.h"

#include <QFileInfo>

FormGenerate::FormGenerate(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui_FormGenerate>())
{
    ui->setupUi(this);
    const QDate today = Clock::today();
    ui->dateTimeEdit->setDate(today);
    ui->dateTimeEdit_2->setDate(today);
    ui->dateTimeEdit_3->setDate(today);
    ui->lnYear->setText(QString::number(today.year()));
    ui->comboBox->setCurrentIndex(today.month() - 1);
    ui->lnTo->setText(appState->setting(setting::regulatorMailbox));
    ui->lnTo->setCursorPosition(0);
    // The reports are opened and printed from their dialogs.
    setAllVisible({ui->pushButton_4, ui->pushButton_5, ui->pushButton_6, ui->dateTimeEdit_3}, false);
    on_lineEdit_textChanged({});
    showQuarterActions(false);
}

FormGenerate::~FormGenerate() = default;

void FormGenerate::on_pushButton_clicked()
{
    const auto collected = collectOperations(*appState, {ui->dateTimeEdit->dateTime(), ui->dateTimeEdit_2->dateTime()});
    if (!collected)
        return showError(this, collected.error());
    ShowOperations(*collected, operationsWorkbook(*collected)).exec();
}

Result<MonthlyReport> FormGenerate::chosenMonth() const
{
    const auto year = reportYear(ui->lnYear->text());
    if (!year)
        return year.error();
    const int month = ui->comboBox->currentIndex() + 1;
    const auto sums = periodSums(*appState, {*year, month, 1}, 1);
    if (!sums)
        return sums.error();
    return MonthlyReport{*sums, QString::number(month), QString::number(*year),
                         Clock::today().toString(date_format::document)};
}

void FormGenerate::on_pushButton_2_clicked()
{
    const auto report = chosenMonth();
    if (!report)
        return showError(this, report.error());
    ShowPrintPreview(*report, monthlyWorkbook(*appState, *report)).exec();
}

void FormGenerate::on_lineEdit_textChanged(const QString &telephone)
{
    constexpr int shortestTelephone = 6;
    ui->kvline->setText(QString::number(Clock::today().year()));
    setAllVisible({ui->groupBox, ui->label_6}, telephone.size() >= shortestTelephone);
}

void FormGenerate::on_kvcombo_currentIndexChanged(int /*index*/)
{
    showQuarterActions(false);
}

void FormGenerate::showQuarterActions(bool shown)
{
    setAllVisible({ui->pushButton_7, ui->pushButton_8, ui->lblautoTitle, ui->lblTo, ui->lnTo, ui->btnSend}, shown);
    ui->pushButton_7->setEnabled(!quarterlyWorkbookPath.isEmpty());
    ui->pushButton_8->setEnabled(annexFigures.has_value());
}

Result<AnnexFigures> FormGenerate::chosenQuarter() const
{
    const auto year = reportYear(ui->kvline->text());
    if (!year)
        return year.error();
    return annexFiguresOf(*appState, *year, ui->kvcombo->currentIndex());
}

AnnexReport FormGenerate::annexReport() const
{
    return {annexFigures.value(), Clock::today().toString(date_format::document), ui->lineEdit->text()};
}

void FormGenerate::on_pushButton_3_clicked()
{
    annexFigures.reset();
    quarterlyWorkbookPath.clear();
    saveQuarter();
    showQuarterActions(true);
}

void FormGenerate::saveQuarter()
{
    const auto figures = chosenQuarter();
    if (!figures)
        return showError(this, figures.error());
    annexFigures = *figures;

    const Workbook workbook = annexWorkbook(*appState, annexReport(), ui->kvcombo->currentText());
    const bool saved = workbook.save();
    if (saved)
        quarterlyWorkbookPath = workbook.path;
    showInformation(nullptr, "შეტყობინება", saved ? QString(fileSaved) + '.' : QString(fileNotSaved));
}

void FormGenerate::on_pushButton_7_clicked()
{
    openWorkbook(quarterlyWorkbookPath);
}

void FormGenerate::on_pushButton_8_clicked()
{
    PrintA4(*appState).printAnnexReport(annexReport());
}

void FormGenerate::on_btnSend_clicked()
{
    const QString account = appState->setting(setting::email);
    const QString password = appState->setting(setting::emailPassword);
    const QString server = appState->setting(setting::smtpServer);
    const QString port = appState->setting(setting::smtpPort);
    if (QStringList{account, password, server, port}.contains("")) {
        return showWarning(this, box_title::product,
                           "თქვენ არ გაქვთ შევსებული შესაბამისი პარამეტრები. "
                           "გადადით კონფიგურაციაში და შეცვალეთ მონაცემები.");
    }
    if (ui->lnTo->text().isEmpty())
        return showWarning(this, box_title::product, "თქვენ არ გაქვთ შევსებული მიმღების E-mail.");
    // A workbook removed since its Save gets the report's own failure box, not the mail client's word on the file.
    if (quarterlyWorkbookPath.isEmpty() || !QFileInfo::exists(quarterlyWorkbookPath))
        return mailSent(smtp::failed);

    auto *client = new smtp(account, password, server, port.toInt(), smtp::defaultTimeout);
    connect(client, &smtp::status, this, &FormGenerate::mailSent);
    client->sendMail(account, ui->lnTo->text(), "კვარტალური ანგარიშგება", {}, {quarterlyWorkbookPath});
}

void FormGenerate::mailSent(const QString &status)
{
    constexpr char title[] = "Tarvex E-mail Service";
    if (status == smtp::sent)
        showInformation(nullptr, title, "ფაილის გაგზავნა წარმატებით დასრულდა!\n\n");
    else
        showWarning(nullptr, title, "ფაილის გაგზავნა ვერ მოხერხდა.");
}

void FormGenerate::on_Log_Out_clicked()
{
    emit CLICKED();
}

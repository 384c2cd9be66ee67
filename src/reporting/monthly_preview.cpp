#include "reporting/monthly_preview.h"
#include "ui_monthly_preview.h"

#include "printing/printers.h"
#include "reporting/workbook_buttons.h"

#include <QPrintPreviewWidget>

ShowPrintPreview::ShowPrintPreview(MonthlyReport report, Workbook workbook, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui_ShowPrintPreview>()), report(std::move(report)),
      workbook(std::move(workbook))
{
    ui->setupUi(this);
    ui->btnOpen->hide();

    // The default printer may be the thermal one, which knows no A4.
    printer.setOutputFormat(QPrinter::PdfFormat);
    Paper{a4Sheet}.applyTo(printer);
    auto *preview = new QPrintPreviewWidget(&printer, this);
    ui->ppwidgetContainer_2->addWidget(preview);
    connect(preview, &QPrintPreviewWidget::paintRequested, this, &ShowPrintPreview::YoveltviuriAngarishgeba);
    preview->setZoomFactor(1.0);
    preview->updatePreview();
}

ShowPrintPreview::~ShowPrintPreview() = default;

void ShowPrintPreview::YoveltviuriAngarishgeba(QPrinter *target)
{
    QPainter painter(target);
    Page page(painter, a4Sheet);
    drawMonthlyReport(page, *appState, report, MonthlyEdition::Preview);
}

void ShowPrintPreview::on_pushButton_clicked()
{
    PrintA4(*appState).printMonthlyReport(report, MonthlyEdition::Preview);
    reject();
}

void ShowPrintPreview::on_btnSave_clicked()
{
    keepWorkbook(this, workbook, ui->btnOpen);
}

void ShowPrintPreview::on_btnOpen_clicked()
{
    openWorkbook(workbook.path);
}

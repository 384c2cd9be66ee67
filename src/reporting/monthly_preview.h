#pragma once

#include "reporting/workbooks.h"

#include <QDialog>
#include <QPrinter>

#include <memory>

class Ui_ShowPrintPreview;

/// Shows the page of the monthly report and prints it. Its save button keeps the report's workbook.
class ShowPrintPreview : public QDialog
{
    Q_OBJECT

public:
    ShowPrintPreview(MonthlyReport report, Workbook workbook, QWidget *parent = nullptr);
    ~ShowPrintPreview() override;

public slots:
    void YoveltviuriAngarishgeba(QPrinter *target);

private slots:
    void on_pushButton_clicked();
    void on_btnSave_clicked();
    void on_btnOpen_clicked();

private:
    std::unique_ptr<Ui_ShowPrintPreview> ui;
    MonthlyReport report;
    Workbook workbook;
    QPrinter printer; ///< only gives the preview its paper
};

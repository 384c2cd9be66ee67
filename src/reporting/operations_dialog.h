#pragma once

#include "reporting/workbooks.h"

#include <QDialog>

#include <memory>

class Ui_ShowOperations;

/// The operations of a period, newest first, with their totals. Its save button keeps their workbook.
class ShowOperations : public QDialog
{
    Q_OBJECT

public:
    ShowOperations(const CollectedOperations &collected, Workbook workbook, QWidget *parent = nullptr);
    ~ShowOperations() override;

private slots:
    void on_pushButton_clicked();
    void on_btnSave_clicked();
    void on_btnOpen_clicked();

private:
    void showTotals(const CollectedOperations &collected);
    void showRows(const QVector<OperationRow> &rows);

    std::unique_ptr<Ui_ShowOperations> ui;
    Workbook workbook;
};

#pragma once

#include "core/result.h"
#include "printing/documents.h"

#include <QWidget>

#include <memory>

class Ui_FormGenerate;

/// The three reports for the regulator: all operations of a period, the monthly report and the quarterly Annex No. 2.
class FormGenerate : public QWidget
{
    Q_OBJECT

public:
    explicit FormGenerate(QWidget *parent = nullptr);
    ~FormGenerate() override;

signals:
    void CLICKED();

private slots:
    void on_pushButton_clicked();   // the operations of a period
    void on_pushButton_2_clicked(); // the monthly report

    void on_lineEdit_textChanged(const QString &telephone);
    void on_kvcombo_currentIndexChanged(int index);
    void on_pushButton_3_clicked(); // save the quarterly report
    void on_pushButton_7_clicked(); // open it
    void on_pushButton_8_clicked(); // print it
    void on_btnSend_clicked();
    void mailSent(const QString &status);

    void on_Log_Out_clicked();

private:
    Result<MonthlyReport> chosenMonth() const;
    Result<AnnexFigures> chosenQuarter() const;
    AnnexReport annexReport() const;
    void saveQuarter();
    void showQuarterActions(bool shown);

    std::unique_ptr<Ui_FormGenerate> ui;

    // What the last press of Save computed and wrote; each is empty if it did not get that far.
    std::optional<AnnexFigures> annexFigures;
    QString quarterlyWorkbookPath;
};

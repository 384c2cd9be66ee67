#pragma once

#include "reporting/income.h"

#include <QWidget>

#include <memory>

class Ui_Shemosavali;

/// Shows and prints the income of a period.
class Shemosavali : public QWidget
{
    Q_OBJECT

public:
    explicit Shemosavali(QWidget *parent = nullptr);
    ~Shemosavali() override;

signals:
    void CLICKED();

private slots:
    void on_pushButton_clicked();
    void on_Qvitari_clicked();
    void on_pushButton_3_clicked();

private:
    void LoadValues(const QDateTime &start, const QDateTime &stop);
    void showExchanges();
    void showMovementsAndRates();
    void showTotals();

    std::unique_ptr<Ui_Shemosavali> ui;
    Income income;
};

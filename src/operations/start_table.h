#pragma once

#include <QWidget>

#include <memory>

class Ui_MainWidget;

/// Each currency's position of the day and its rates, which can be edited while `AppState::rateEditMode` is set.
class MainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MainWidget(QWidget *parent = nullptr);
    ~MainWidget() override;

    /// Shows the positions in memory, in place of any rate that was typed.
    void reload();
    void saveRates();
    void resetRateColors();

private slots:
    void on_tableWidget_cellClicked(int row, int column);
    void on_tableWidget_cellDoubleClicked(int row, int column);
    void on_tableWidget_customContextMenuRequested(const QPoint &position);
    void GoToPrint();

private:
    std::unique_ptr<Ui_MainWidget> ui;
};

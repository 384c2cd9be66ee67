#pragma once

#include "app/clock_thread.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class Ui_MainWindow;

/// The header and the work buttons on the left; on the right the start table with at most one work screen below it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void Showtime();

    void on_btnConfiguration_clicked();

    void on_actionExport_triggered();
    void on_actionExit_triggered();
    void on_action_2_triggered();

private:
    void loadHeader(const QString &separator);
    void guardWorkDay();
    void disableWorkButtons();
    void applyRights();

    std::unique_ptr<Ui_MainWindow> ui;
    DateThread clock;
    bool dayOpen = false;
    bool shownOnce = false;
};

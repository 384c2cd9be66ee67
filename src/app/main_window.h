#pragma once

#include "app/clock_thread.h"
#include "services/update_feed.h"

#include <QMainWindow>

#include <memory>

class MainWidget;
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
    void hidewidget();

    void on_yidvagayidva_clicked();
    void on_kursebisshecvla_clicked();
    void on_Input_Output_clicked();
    void on_formebisgeneracia_clicked();
    void on_informaciisdzieba_clicked();
    void on_shemosavali_clicked();
    void on_TerroristButton_clicked();
    void on_btnConfiguration_clicked();

    void on_actionExport_triggered();
    void on_actionExit_triggered();
    void on_action_2_triggered();
    void on_actionAbout_triggered();
    void on_actionContact_triggered();
    void on_actionUpdate_triggered();

    void ShowUpdateDlg(const QList<UpdateVersion> &list);
    void CompareVersion(const QList<UpdateVersion> &list);

private:
    enum Mode {
        NoScreen = 0,
        ExchangeMode = 1,
        RatesMode = 2,
        CashMode = 3,
        ReportsMode = 4,
        SearchMode = 6,
        IncomeMode = 7,
        SanctionsMode = 8
    };

    template <typename Screen>
    void openScreen(Mode mode, int minimumHeight);
    void refreshMainWidget();

    void loadHeader(const QString &separator);
    void guardWorkDay();
    void disableWorkButtons();
    void applyRights();
    void checkForUpdatesSilently();
    void offerUpdate(const QList<UpdateVersion> &list);

    std::unique_ptr<Ui_MainWindow> ui;
    DateThread clock;
    MainWidget *startTable = nullptr; ///< null while the work day is blocked
    QLabel *fillerLabel = nullptr;
    QWidget *currentScreen = nullptr;
    Mode currentMode = NoScreen;
    bool dayOpen = false;
    bool shownOnce = false;
};

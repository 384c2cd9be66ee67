#pragma once

#include <QDialog>

#include <memory>

class Ui_UserLoginDlg;

class UserLoginDlg : public QDialog
{
    Q_OBJECT

public:
    explicit UserLoginDlg(QWidget *parent = nullptr);
    ~UserLoginDlg() override;

    /// For a database of another version no login is offered: the run asks about Patchbase and ends rejected.
    int exec() override;

private slots:
    void on_Log_In_clicked();
    void on_Log_Out_clicked();
    void on_pushButton_2_pressed();
    void on_pushButton_2_released();

private:
    bool User_Searched(const QString &name, const QString &password);

    std::unique_ptr<Ui_UserLoginDlg> ui;
    int lastUserUid = 0;
};

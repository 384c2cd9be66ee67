#pragma once

#include <QDialog>

#include <memory>

class Ui_AboutOrlo;

/// Names the program and tells how to reach its maker.
class AboutOrlo : public QDialog
{
    Q_OBJECT

public:
    explicit AboutOrlo(QWidget *parent = nullptr);
    ~AboutOrlo() override;

private slots:
    void on_btnLogOut_clicked();

private:
    std::unique_ptr<Ui_AboutOrlo> ui;
};

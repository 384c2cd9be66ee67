#pragma once

#include "core/settings.h"

#include <QDialog>

#include <memory>

class Ui_Configuration;

/// Chooses the printer and takes the mail account of the quarterly report.
class Configuration : public QDialog
{
    Q_OBJECT

public:
    explicit Configuration(QWidget *parent = nullptr);
    ~Configuration() override;

private slots:
    void on_btnAccept_clicked();
    void on_btnLogout_clicked();

private:
    Settings enteredSettings() const;

    std::unique_ptr<Ui_Configuration> ui;
};

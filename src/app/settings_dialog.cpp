#include "app/settings_dialog.h"
#include "ui_settings_dialog.h"

#include "core/app_state.h"
#include "widgets/message_boxes.h"

#include <QPrinterInfo>

Configuration::Configuration(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui_Configuration>())
{
    ui->setupUi(this);
    ui->cmbConfiguration->addItems(QPrinterInfo::availablePrinterNames());
    ui->cmbConfiguration->setCurrentText(appState->setting(setting::printerName));
    ui->radioButton->setChecked(appState->setting(setting::printerType) == setting::a4Printer);
    ui->termo->setChecked(appState->setting(setting::printerType) == setting::thermalPrinter);

    ui->ObjectName->setText(appState->setting(setting::objectName));
    ui->ObjectAdress->setText(appState->setting(setting::objectAddress));
    ui->LicenseN->setText(appState->setting(setting::licenseNumber));
    ui->LicenseDate->setText(appState->setting(setting::licenseDate));
    ui->lnEmail->setText(appState->setting(setting::email));
    ui->lnSMTPname->setText(appState->setting(setting::smtpServer));
    ui->lnSMTPport->setText(appState->setting(setting::smtpPort));
}

Configuration::~Configuration() = default;

Settings Configuration::enteredSettings() const
{
    Settings entered = {
        {setting::printerName, ui->cmbConfiguration->currentText()},
        {setting::printerType, ui->termo->isChecked() ? setting::thermalPrinter : setting::a4Printer},
        {setting::email, ui->lnEmail->text()},
        {setting::smtpServer, ui->lnSMTPname->text()},
        {setting::smtpPort, ui->lnSMTPport->text()},
    };
    // The stored password is never shown, so an empty field means "keep it".
    if (!ui->lnEmailPassword->text().isEmpty())
        entered.insert(setting::emailPassword, ui->lnEmailPassword->text());
    return entered;
}

void Configuration::on_btnAccept_clicked()
{
    if (const auto saved = appState->saveSettings(enteredSettings()); !saved)
        return showError(this, saved.error());
    accept();
}

void Configuration::on_btnLogout_clicked()
{
    reject();
}

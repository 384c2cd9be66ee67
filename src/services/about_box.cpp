#include "services/about_box.h"
#include "ui_about_box.h"

#include "core/app_state.h"

#include <QCoreApplication>

AboutOrlo::AboutOrlo(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui_AboutOrlo>())
{
    ui->setupUi(this);
    ui->label->setPixmap(QPixmap(":/res/Gradient.png"));
    ui->label_3->setPixmap(QPixmap(":/res/Orlo Logo.png"));
    ui->lblVersion->setText("ვერსია:  " + QCoreApplication::applicationVersion());
    ui->label_10->setText("Phone: " + appState->setting(setting::makerPhone));
    ui->label_7->setText("Web: " + appState->setting(setting::webHost));
    ui->label_8->setText("E-Mail: " + appState->setting(setting::makerMailbox));
}

AboutOrlo::~AboutOrlo() = default;

void AboutOrlo::on_btnLogOut_clicked()
{
    close();
}

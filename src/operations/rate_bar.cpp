#include "operations/rate_bar.h"
#include "ui_rate_bar.h"

#include "core/app_state.h"

kursebi::kursebi(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui_kursebi>())
{
    ui->setupUi(this);
}

kursebi::~kursebi() = default;

void kursebi::on_UaryofaButton_clicked()
{
    emit CLICKED();
}

void kursebi::on_DamaxsovrebaButton_clicked()
{
    appState->ratesEdited = true;
    emit CLICKED();
}

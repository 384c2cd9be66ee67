#include "app/block_screen.h"
#include "ui_block_screen.h"

#include "core/clock.h"

CloseDay::CloseDay(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui_CloseDay>())
{
    ui->setupUi(this);
}

CloseDay::~CloseDay() = default;

void CloseDay::setDates(const QString &lastWorkDay)
{
    ui->ErrorLine->setText(lastWorkDay);
    ui->ErrorLine_2->setText(Clock::today().toString(date_format::screen));
}

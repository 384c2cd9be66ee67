#include "reporting/income_screen.h"
#include "ui_income_screen.h"

#include "core/clock.h"
#include "core/money.h"
#include "printing/printers.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_helpers.h"

Shemosavali::Shemosavali(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui_Shemosavali>())
{
    constexpr int rowHeight = 22;
    ui->setupUi(this);
    setUpCurrencyRows(ui->tableWidget, rowHeight, {55, 137, 137, 137, 137, 137});
    setUpCurrencyRows(ui->TableValutaName, rowHeight, {55});
    setUpCurrencyRows(ui->TableShemodineba, rowHeight, {137});
    setUpCurrencyRows(ui->TableCourse, rowHeight, {137, 67, 68});
    ui->dateTimeEdit->setDate(Clock::today());
    ui->dateTimeEdit_2->setDate(Clock::today());
    ui->ProcentiLine->setText(QString::number(incomeTaxPercent));
    ui->groupBox_2->hide();
}

Shemosavali::~Shemosavali() = default;

void Shemosavali::on_pushButton_clicked()
{
    LoadValues(ui->dateTimeEdit->dateTime(), ui->dateTimeEdit_2->dateTime());
}

void Shemosavali::LoadValues(const QDateTime &start, const QDateTime &stop)
{
    const auto computed = computeIncome(*appState, {start, stop});
    ui->groupBox_2->setVisible(bool(computed));
    if (!computed)
        return showError(this, computed.error());
    income = *computed;
    showExchanges();
    showMovementsAndRates();
    showTotals();
}

void Shemosavali::showExchanges()
{
    const IncomeRecords records = income.valued();
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        const int number = currency::byNumber.at(row);
        setCurrencyCell(ui->tableWidget, row, number);
        int column = 1;
        for (const QString &figure : records[currency::code(number)].exchangeFigures())
            setCell(ui->tableWidget, row, column++, figure, alignAmount);
    }
}

void Shemosavali::showMovementsAndRates()
{
    for (int row = 0; row < ui->TableValutaName->rowCount(); ++row) {
        const int number = currency::byNumber.at(row);
        const IncomeRecord record = income.incomeRecords.value(currency::code(number));
        setCurrencyCell(ui->TableValutaName, row, number);
        setCell(ui->TableShemodineba, row, 0, money::fixed(std::max(record.CashIn, 0.0)), alignAmount);
        setCell(ui->TableCourse, row, 0, money::fixed(-record.CashOut), alignAmount);
        setCell(ui->TableCourse, row, 1, money::rate(buyRateOf(record)), Qt::AlignCenter);
        setCell(ui->TableCourse, row, 2, money::rate(sellRateOf(record)), Qt::AlignCenter);
    }
}

void Shemosavali::showTotals()
{
    ui->Total_Input->setText(money::fixed(income.purchasesTotal()));
    ui->Total_OutPut->setText(money::fixed(income.salesTotal()));
    ui->Total_Mogeba->setText(money::fixed(income.fromExchanges()));
    ui->Total_Period->setText(money::fixed(income.fromExchanges()));
    ui->Total_Xarji_Line->setText(money::fixed(income.expenses));
    ui->Total_Mogeba_->setText(money::fixed(income.profit()));
    ui->Procenti_Total->setText(money::fixed(income.incomeTax()));
}

void Shemosavali::on_Qvitari_clicked()
{
    const QString period = income.period.start.toString(date_format::document) + "-დან "
                           + income.period.stop.toString(date_format::document) + "-მდე";
    ReceiptPrinter::chosen(*appState)->printIncomeCalculation(
        {income.valued(), period, ui->Total_Input->text(), ui->Total_OutPut->text(), ui->Total_Mogeba->text()});
}

void Shemosavali::on_pushButton_3_clicked()
{
    emit CLICKED();
}

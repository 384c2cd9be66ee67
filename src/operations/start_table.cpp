#include "operations/start_table.h"
#include "ui_start_table.h"

#include "core/money.h"
#include "operations/decimal_validator.h"
#include "operations/rates.h"
#include "printing/printers.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_helpers.h"

#include <QItemDelegate>
#include <QLineEdit>
#include <QMenu>

namespace {

enum Column { StartColumn = 1, InputColumn, OutputColumn, BalanceColumn, BuyColumn, SellColumn };

bool takesRate(int row, int column)
{
    const int number = currency::byNumber.at(row);
    return appState->rateEditMode && column >= BuyColumn && number != currency::GEL
           && appState->amounts.contains(number);
}

class Delegate : public QItemDelegate
{
public:
    using QItemDelegate::QItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (!takesRate(index.row(), index.column()))
            return nullptr;
        auto *editor = new QLineEdit(parent);
        editor->setAlignment(Qt::AlignCenter);
        editor->setFrame(false);
        editor->setValidator(DecimalValidator::forRates(editor));
        return editor;
    }

    // The view also commits an editor that it leaves for another cell, whatever its validator says,
    // so a text that the validator does not accept whole never reaches the cell.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (const auto *field = qobject_cast<QLineEdit *>(editor); field && !field->hasAcceptableInput())
            return;
        QItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

MainWidget::MainWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui_MainWidget>())
{
    ui->setupUi(this);
    QTableWidget *table = ui->tableWidget;
    table->setItemDelegate(new Delegate(table));
    setUpCurrencyRows(table, 25, {55, 140, 140, 140, 125, 70, 70});
    for (int row = 0; row < table->rowCount(); ++row) {
        setCurrencyCell(table, row, currency::byNumber.at(row));
        for (int column = StartColumn; column < BuyColumn; ++column)
            setCell(table, row, column, {}, alignAmount);
        for (const int column : {BuyColumn, SellColumn}) {
            QTableWidgetItem *cell = setCell(table, row, column, {}, Qt::AlignCenter);
            cell->setFlags(cell->flags() | Qt::ItemIsEditable);
        }
    }
    reload();
}

MainWidget::~MainWidget() = default;

// The row of a currency whose position could not be read stays empty: a zero would be a wrong figure.
void MainWidget::reload()
{
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        const auto position = appState->amounts.constFind(currency::byNumber.at(row));
        if (position == appState->amounts.constEnd())
            continue;
        const auto show = [&](Column column, const QString &text) {
            ui->tableWidget->item(row, column)->setText(text);
        };
        show(StartColumn, money::fixed(position->startamount));
        show(InputColumn, money::fixed(position->inputamount));
        show(OutputColumn, money::fixed(position->OutputAmount));
        show(BalanceColumn, money::fixed(position->balance()));
        show(BuyColumn, money::rate(position->RateBuy));
        show(SellColumn, money::rate(position->RateSell));
    }
}

void MainWidget::saveRates()
{
    QMap<int, Rates> rates;
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        const auto typed = [&](Column column) { return money::parse(ui->tableWidget->item(row, column)->text()); };
        rates.insert(currency::byNumber.at(row), {typed(BuyColumn), typed(SellColumn)});
    }
    if (const auto stored = storeRates(*appState, rates); !stored)
        showError(this, stored.error());
}

void MainWidget::resetRateColors()
{
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        for (const int column : {BuyColumn, SellColumn})
            ui->tableWidget->item(row, column)->setData(Qt::ForegroundRole, {});
    }
}

void MainWidget::on_tableWidget_cellClicked(int row, int column)
{
    if (takesRate(row, column))
        ui->tableWidget->item(row, column)->setForeground(Qt::red);
}

void MainWidget::on_tableWidget_cellDoubleClicked(int row, int column)
{
    on_tableWidget_cellClicked(row, column);
}

void MainWidget::on_tableWidget_customContextMenuRequested(const QPoint &position)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/res/printer.png"), "&ბეჭდვა", this, &MainWidget::GoToPrint);
    menu.exec(ui->tableWidget->mapToGlobal(position));
}

void MainWidget::GoToPrint()
{
    PrintA4(*appState).printCashOrder();
}

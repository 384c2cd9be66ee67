#include "reporting/operations_dialog.h"
#include "ui_operations_dialog.h"

#include "core/money.h"
#include "reporting/workbook_buttons.h"
#include "widgets/widget_helpers.h"

ShowOperations::ShowOperations(const CollectedOperations &collected, Workbook workbook, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui_ShowOperations>()), workbook(std::move(workbook))
{
    ui->setupUi(this);
    ui->btnOpen->hide();
    showTotals(collected);
    showRows(collected.rows);
}

ShowOperations::~ShowOperations() = default;

void ShowOperations::showTotals(const CollectedOperations &collected)
{
    QTableWidget *table = ui->tableWidget_2;
    table->setRowCount(2);
    table->setColumnCount(1 + int(currency::byNumber.size()));
    table->horizontalHeader()->setDefaultAlignment(alignAmount);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem("ტიპი"));
    table->setItem(0, 0, new QTableWidgetItem("ყიდვა"));
    table->setItem(1, 0, new QTableWidgetItem("გაყიდვა"));
    for (const int number : currency::byNumber) {
        const QString code = currency::code(number);
        table->setHorizontalHeaderItem(number, new QTableWidgetItem(code));
        setCell(table, 0, number, money::fixed(collected.buyTotals[code]), alignAmount);
        setCell(table, 1, number, money::fixed(collected.sellTotals[code]), alignAmount);
        // A year's turnover is wider than the usual column, and a total that is cut short is another number.
        table->resizeColumnToContents(number);
        table->setColumnWidth(number, std::max(80, table->columnWidth(number)));
    }
}

void ShowOperations::showRows(const QVector<OperationRow> &rows)
{
    QTableWidget *table = ui->tableWidget;
    const int usual = table->horizontalHeader()->defaultSectionSize();
    setColumnWidths(table, {70, 70, 70, 70, 145, usual, 145, 70, 145, 70, 70, 70, 145, usual, 145, 145});
    table->setRowCount(rows.size());

    // Nothing is on the screen yet, so the table need not hear of each of a million cells.
    const QSignalBlocker quiet(table->model());
    int row = rows.size();
    for (const OperationRow &operation : rows) {
        --row;
        for (int column = 0; column < operation.texts.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(operation.texts[column]));
    }
}

void ShowOperations::on_pushButton_clicked()
{
    reject();
}

void ShowOperations::on_btnSave_clicked()
{
    keepWorkbook(this, workbook, ui->btnOpen);
}

void ShowOperations::on_btnOpen_clicked()
{
    openWorkbook(workbook.path);
}

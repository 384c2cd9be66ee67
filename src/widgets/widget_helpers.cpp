#include "widgets/widget_helpers.h"

#include "res/looks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

void setAllVisible(Widgets widgets, bool visible)
{
    for (QWidget *widget : widgets)
        widget->setVisible(visible);
}

void addCurrencies(QComboBox *list, const QMap<int, Amount> &amounts)
{
    for (const Amount &amount : amounts)
        list->addItem(flagIcon(amount.UID), amount.ValutaName, amount.UID);
    // The box is narrow; its open list is as wide as its widest entry, so that no code is cut short.
    QAbstractItemView *view = list->view();
    view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth());
}

int chosenCurrency(const QComboBox *list)
{
    return list->currentData().toInt();
}

QTableWidgetItem *setCell(QTableWidget *table, int row, int column, const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(alignment));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, column, item);
    return item;
}

void setCurrencyCell(QTableWidget *table, int row, int currencyNumber)
{
    setCell(table, row, 0, currency::code(currencyNumber), Qt::AlignCenter)->setIcon(flagIcon(currencyNumber));
}

void setColumnWidths(QTableWidget *table, std::initializer_list<int> widths)
{
    int column = 0;
    for (const int width : widths)
        table->setColumnWidth(column++, width);
}

void setUpCurrencyRows(QTableWidget *table, int rowHeight, std::initializer_list<int> columnWidths)
{
    table->setRowCount(int(currency::byNumber.size()));
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setColumnWidths(table, columnWidths);
}

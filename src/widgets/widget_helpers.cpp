#include "widgets/widget_helpers.h"

#include "res/looks.h"

#include <QComboBox>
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

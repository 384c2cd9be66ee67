#pragma once

#include "core/records.h"

#include <initializer_list>

class QComboBox;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

using Widgets = std::initializer_list<QWidget *>;

void setAllVisible(Widgets widgets, bool visible);

/// Appends one item for each position: its flag and code, with the currency number as the item's data.
void addCurrencies(QComboBox *list, const QMap<int, Amount> &amounts);

/// The currency number of the current item; 0 when that is no currency.
int chosenCurrency(const QComboBox *list);

inline constexpr Qt::Alignment alignAmount = Qt::AlignRight | Qt::AlignVCenter;

/// Puts a read-only text into a cell.
QTableWidgetItem *setCell(QTableWidget *table, int row, int column, const QString &text, Qt::Alignment alignment);

/// Puts a currency's flag and code into the first cell of a row.
void setCurrencyCell(QTableWidget *table, int row, int currencyNumber);

void setColumnWidths(QTableWidget *table, std::initializer_list<int> widths);

/// Gives a table one unnumbered row for each currency, and columns that cannot be resized.
void setUpCurrencyRows(QTableWidget *table, int rowHeight, std::initializer_list<int> columnWidths);

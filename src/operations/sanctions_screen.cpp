#include "operations/sanctions_screen.h"
#include "ui_sanctions_screen.h"

#include "core/app_state.h"
#include "widgets/widget_helpers.h"

TerroristWidg::TerroristWidg(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui_TerroristWidg>())
{
    ui->setupUi(this);
    QTableWidget *table = ui->tableWidget;
    table->horizontalHeader()->setDefaultSectionSize((table->width() - 50) / table->columnCount());

    int row = appState->sanctionsList.size();
    table->setRowCount(row);
    for (const SanctionEntry &entry : qAsConst(appState->sanctionsList)) {
        --row;
        int column = 0;
        for (const QString &name : {entry.firstName, entry.secondName, entry.thirdName, entry.fourthName})
            setCell(table, row, column++, name, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

TerroristWidg::~TerroristWidg() = default;

// Below the block screen the table would reach out of the work area, and its last rows with it.
void TerroristWidg::moveEvent(QMoveEvent *)
{
    if (QTableWidget *table = ui->tableWidget; parentWidget())
        table->resize(table->width(), std::min(table->height(), parentWidget()->height() - y() - table->y()));
}

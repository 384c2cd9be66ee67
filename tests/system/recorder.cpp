// Records operations into the database of the working directory until it is killed or a few have failed.
// After each recording that is reported done it prints the receipt number and the first amount.

#include "operations/cash_movement.h"
#include "operations/exchange.h"
#include "operations/rates.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <iostream>

namespace {

template <typename Recorded>
bool report(const Result<Recorded> &recorded, int amount)
{
    if (recorded)
        std::cout << recorded->receiptNumber << '|' << amount << std::endl;
    else
        std::cerr << recorded.error().text.toStdString() << '\n';
    return bool(recorded);
}

bool recordSomething(AppState &state)
{
    const int amount = QRandomGenerator::global()->bounded(1, 5000);
    const CashAmount cash = {"USD", double(amount)};
    if (amount % 10 == 0)
        return bool(storeRates(state, {{currency::USD, {cash.amount, cash.amount}}}));
    if (amount % 10 < 3)
        return report(recordCashMovement(state, {OperationKind::CashIn, cash, {}, {"a", "b", "c", "d"}}), amount);

    Identity customer;
    customer.PersonIdNumber = QString::number(amount);
    customer.Adress = QString(amount / 10, 'x');
    return report(recordExchange(state, {cash, {"GEL", 1}, customer, false}), amount);
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    AppState state;
    state.load();
    for (int failures = 0; failures < 5;)
        failures += recordSomething(state) ? 0 : 1;
}

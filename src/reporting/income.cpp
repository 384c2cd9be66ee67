#include "reporting/income.h"

#include "core/money.h"

namespace {

double ratio(double gel, double amount)
{
    return amount == 0 ? 0 : gel / amount;
}

double total(const IncomeRecords &records, double IncomeRecord::*field)
{
    double sum = 0;
    for (const IncomeRecord &record : records)
        sum += record.*field;
    return sum;
}

struct CashRow
{
    QString currency;
    double amount;
    OperationKind kind;
};

/// Adds up cash rows in recording order, in which the two rows of an exchange are neighbours.
class Tally
{
public:
    explicit Tally(Income &income) : income(income) {}

    void add(const CashRow &row)
    {
        // A row that finds no partner is dropped, and the rows after it pair up as they should.
        const std::optional<CashRow> received = std::exchange(waiting, std::nullopt);
        if (!isExchange(row.kind))
            addMovement(row);
        else if (received && received->kind == row.kind && row.amount <= 0)
            addExchange(*received, row);
        else if (row.amount >= 0)
            waiting = row;
    }

private:
    void addExchange(const CashRow &received, const CashRow &paid)
    {
        if (received.currency.isEmpty() || paid.currency.isEmpty())
            return;
        const double gel = received.currency == currency::code(currency::GEL) ? received.amount : -paid.amount;
        income.incomeRecords[received.currency].Bought += received.amount;
        income.incomeRecords[received.currency].BoughtGel += gel;
        income.incomeRecords[paid.currency].Sold -= paid.amount;
        income.incomeRecords[paid.currency].SoldGel += gel;
    }

    void addMovement(const CashRow &row)
    {
        if (row.currency.isEmpty() || row.kind < OperationKind::Expense)
            return;
        IncomeRecord &record = income.incomeRecords[row.currency];
        (row.kind == OperationKind::CashIn ? record.CashIn : record.CashOut) += row.amount;
        if (row.kind == OperationKind::Expense)
            income.expenses += row.amount;
    }

    Income &income;
    std::optional<CashRow> waiting;
};

} // namespace

IncomeRecords Income::valued() const
{
    IncomeRecords records = incomeRecords;
    for (IncomeRecord &record : records) {
        record.AverageRate = ratio(record.BoughtGel + record.SoldGel, record.Bought + record.Sold);
        record.BoughtGel = record.AverageRate * record.Bought;
        record.SoldGel = record.AverageRate * record.Sold;
    }
    return records;
}

double Income::purchasesTotal() const
{
    return total(valued(), &IncomeRecord::BoughtGel);
}

double Income::salesTotal() const
{
    return total(valued(), &IncomeRecord::SoldGel);
}

double Income::incomeTax() const
{
    return money::round(profit()) * incomeTaxPercent / 100;
}

double buyRateOf(const IncomeRecord &record)
{
    return ratio(record.BoughtGel, record.Bought);
}

double sellRateOf(const IncomeRecord &record)
{
    return ratio(record.SoldGel, record.Sold);
}

Result<Income> computeIncome(const AppState &state, const Period &period)
{
    Income income = {period, {}, 0};
    for (const int number : currency::byNumber)
        income.incomeRecords[currency::code(number)].ValutaCode = currency::code(number);

    Tally tally(income);
    const auto done = state.queryCatalog.runQuery("get income", period.bindings(), [&](const Row &row) {
        tally.add(
            {currency::code(row["valutauid"].toInt()), row["amount"].toDouble(), OperationKind(row["type"].toInt())});
    });
    if (!done)
        return done.error();
    return income;
}

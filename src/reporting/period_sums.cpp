#include "reporting/period_sums.h"

#include "core/money.h"

namespace {

constexpr int monthsPerQuarter = 3;

Bindings daysOf(const QDate &first, int months)
{
    return {{":start", first}, {":stop", first.addMonths(months)}};
}

// The conditions are this file's own texts, never input.
QString totalsQuery(const AppState &state, const char *typeCondition, const char *amountCondition)
{
    return state.queryCatalog.getQuery("get total by date+").arg(typeCondition, amountCondition);
}

RowReader into(CurrencySums &sums, double sign)
{
    return [&sums, sign](const Row &row) {
        if (const QString code = currency::code(row["ValutaUID"].toInt()); !code.isEmpty())
            sums[code] = money::round(sign * row["Amount"].toDouble());
    };
}

void addExpense(AnnexFigures &figures, ExpenseKind kind, double paid)
{
    switch (kind) {
    case ExpenseKind::Salary:
        figures.paidOut[currency::code(currency::GEL)] += Salary(paid).netPay;
        figures.budget += Salary(paid).incomeTax;
        break;
    case ExpenseKind::SalaryTax:
        figures.budget += paid;
        break;
    case ExpenseKind::Rent:
        figures.rent += paid;
        break;
    case ExpenseKind::Utilities:
    case ExpenseKind::Electricity:
        figures.utilities += paid;
        break;
    case ExpenseKind::Communications:
    case ExpenseKind::Telephone:
    case ExpenseKind::Internet:
        figures.communications += paid;
        break;
    case ExpenseKind::AdditionalCashOut:
    case ExpenseKind::IncomeTaxCashOut:
        break; // only a cash-out has these, and is counted as one
    default:
        figures.otherOutflow += paid;
    }
}

// Section 4 is kept in GEL alone. What left in another currency lowers that currency's own end balance.
Result<> addGelOutflows(const AppState &state, const Bindings &days, AnnexFigures &figures)
{
    CurrencySums cashOuts;
    if (const auto done = state.execBound(totalsQuery(state, "= 2", "< 0"), days, into(cashOuts, -1)); !done)
        return done;
    figures.otherOutflow = cashOuts.value(currency::code(currency::GEL));
    figures.cashOut.remove(currency::code(currency::GEL));

    return state.queryCatalog.runQuery("get total three", days, [&](const Row &row) {
        if (row["ValutaUID"].toInt() == currency::GEL)
            addExpense(figures, ExpenseKind(row["expensesuid"].toInt()), -row["Amount"].toDouble());
    });
}

} // namespace

Result<int> reportYear(const QString &typed)
{
    // Dates are compared as text, which holds while both ends of a period have four digits.
    const int year = typed.toInt();
    if (year < 1000 || year >= 9999)
        return Error{"მიუთითეთ სწორი წელი."};
    return year;
}

Result<PeriodSums> periodSums(const AppState &state, const QDate &first, int months)
{
    PeriodSums sums;
    const auto started =
        state.queryCatalog.runQuery("get total by date", {{":value", first}}, into(sums.startBalances, 1));
    if (!started)
        return started.error();

    const std::pair<QString, RowReader> movements[] = {
        {totalsQuery(state, "> 3", "> 0"), into(sums.exchangeIn, 1)},
        {totalsQuery(state, "> 3", "< 0"), into(sums.exchangeOut, -1)},
        {totalsQuery(state, "= 3", "> 0"), into(sums.cashIn, 1)},
        {totalsQuery(state, "< 3", "< 0"), into(sums.cashOut, -1)},
    };
    for (const auto &[sql, read] : movements) {
        if (const auto done = state.execBound(sql, daysOf(first, months), read); !done)
            return done.error();
    }
    return sums;
}

Result<AnnexFigures> annexFiguresOf(const AppState &state, int year, int quarter)
{
    const QDate quarterStart(year, quarter * monthsPerQuarter + 1, 1);
    const QDate quarterEnd = quarterStart.addMonths(monthsPerQuarter);
    const auto sums = periodSums(state, quarterStart, monthsPerQuarter);
    if (!sums)
        return sums.error();

    AnnexFigures figures;
    figures.period = quarterStart.toString("dd.MM") + " - " + quarterEnd.addDays(-1).toString("dd.MM");
    figures.year = QString::number(year);
    figures.startBalances = sums->startBalances;
    figures.exchangeIn = sums->exchangeIn;
    figures.paidOut = sums->exchangeOut;
    figures.cashIn = sums->cashIn;
    figures.cashOut = sums->cashOut;
    if (const auto done = addGelOutflows(state, daysOf(quarterStart, monthsPerQuarter), figures); !done)
        return done.error();
    return figures;
}

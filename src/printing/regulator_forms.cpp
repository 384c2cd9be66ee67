#include "printing/regulator_forms.h"

namespace regulator_form {
namespace {

QVector<Item> byCurrency(const CurrencySums &amounts, const std::optional<CurrencySums> &others = std::nullopt)
{
    QVector<Item> items;
    for (const int number : currency::regulatorOrder) {
        const QString code = currency::code(number);
        items.append(
            {currency::name(number), amounts[code], others ? std::optional(others->value(code)) : std::nullopt});
    }
    return items;
}

template <typename Figures>
CurrencySums endBalances(const Figures &figures)
{
    CurrencySums balances;
    for (const int number : currency::byNumber)
        balances[currency::code(number)] = figures.endBalance(currency::code(number));
    return balances;
}

} // namespace

QVector<Section> monthlySections(const PeriodSums &sums)
{
    const CurrencySums zeros;
    return {
        {"ნაშთი თვის დასაწყისისათვის ვალუტის სახეობის მიხედვით", byCurrency(sums.startBalances, zeros)},
        {"შემოსული თანხა ვალუტის სახეობის მიხედვით", byCurrency(sums.exchangeIn, sums.cashIn)},
        {"გაცემული თანხა ვალუტის სახეობის მიხედვით", byCurrency(sums.exchangeOut, sums.cashOut)},
        {"ნაშთი თვის ბოლოს ვალუტის სახეობის მიხედვით", byCurrency(endBalances(sums), zeros)},
    };
}

QVector<Section> annexSections(const AnnexFigures &figures, const QString &footnoteMark)
{
    const QVector<Item> outflows = {
        {"იჯარის ქირა", figures.rent, {}},
        {"კომუნალური გადასახადები", figures.utilities, {}},
        {"საკომუნიკაციო ხარჯები", figures.communications, {}},
        {"ბიუჯეტში გადახდილი თანხები", figures.budget, {}},
        {"სხვა გასავალი", figures.otherOutflow, {}},
    };
    return {
        {"ნაშთი საანგარიშო პერიოდის დასაწყისისათვის", byCurrency(figures.startBalances)},
        {"შემოსავალი", byCurrency(figures.exchangeIn, figures.cashIn)},
        {"გასავალი", byCurrency(figures.paidOut)},
        {"სხვა გასავალი და ხარჯი " + footnoteMark, outflows},
        {"ნაშთი საანგარიშო პერიოდის ბოლოს", byCurrency(endBalances(figures))},
    };
}

QString itemNumber(int section, int item)
{
    return QString("%1.%2").arg(section + 1).arg(item + 1);
}

} // namespace regulator_form

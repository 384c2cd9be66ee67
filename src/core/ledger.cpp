#include "core/ledger.h"

#include "core/money.h"

Salary::Salary(double gross)
    : incomeTax(money::round(gross * incomeTaxPercent / 100)), netPay(money::round(gross - incomeTax))
{
}

double PeriodSums::endBalance(const QString &code) const
{
    return money::round(startBalances[code] + exchangeIn[code] - exchangeOut[code] + cashIn[code] - cashOut[code]);
}

double AnnexFigures::endBalance(const QString &code) const
{
    const bool isGel = code == currency::code(currency::GEL);
    const double otherwiseGone = isGel ? budget + rent + utilities + communications + otherOutflow : cashOut[code];
    return money::round(startBalances[code] + exchangeIn[code] + cashIn[code] - paidOut[code] - otherwiseGone);
}

QStringList IncomeRecord::exchangeFigures() const
{
    return {money::rate(AverageRate), money::fixed(Bought), money::fixed(BoughtGel), money::fixed(Sold),
            money::fixed(SoldGel)};
}

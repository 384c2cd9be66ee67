#include "core/money.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace money {
namespace {

// 100.5 * 2.65 is 266.325, but its double lies just below that. The nudge of a few last bits lets it round as it would
// on paper. Adding 0.0 turns -0.0 into 0.0.
double roundTo(double value, double unitsPerOne)
{
    constexpr double nudge = 1 + 4 * std::numeric_limits<double>::epsilon();
    return std::round(value * unitsPerOne * nudge) / unitsPerOne + 0.0;
}

} // namespace

double parse(QString text)
{
    const double value = text.replace(',', '.').toDouble();
    return std::isfinite(value) ? value : 0;
}

double round(double amount)
{
    return roundTo(amount, 100);
}

bool isRecordable(double amount)
{
    return round(amount) >= 0.01 && round(amount) < 1e12;
}

bool covers(double available, double needed)
{
    return round(available) >= round(needed);
}

bool hasCents(double amount)
{
    return round(amount) != std::trunc(round(amount));
}

QString fixed(double amount)
{
    return QString::number(round(amount), 'f', 2);
}

QString rate(double rate)
{
    return QString::number(roundTo(rate, 10000), 'f', 4);
}

QString plain(double amount)
{
    return QString::number(amount + 0.0, 'f', QLocale::FloatingPointShortest);
}

QString asTyped(const QString &text)
{
    static const QRegularExpression plainDecimal(R"(^\d+(\.\d{1,2})?$)");
    return plainDecimal.match(text).hasMatch() ? text : plain(round(parse(text)));
}

} // namespace money

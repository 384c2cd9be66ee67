#pragma once

#include <QMap>
#include <QString>

#include <array>

/// The eight currencies. Their numbers are the UIDs of table Valuta.
namespace currency {

enum Number { EUR = 1, GEL, RUB, USD, GBP, TRY, AZN, AMD };

using Order = std::array<int, 8>;
inline constexpr Order byNumber = {EUR, GEL, RUB, USD, GBP, TRY, AZN, AMD};
inline constexpr Order cashOrder = {GEL, EUR, RUB, USD, GBP, TRY, AZN, AMD};
inline constexpr Order regulatorOrder = {GEL, USD, EUR, RUB, GBP, TRY, AZN, AMD};

/// "EUR" for 1; empty for a number that is no currency.
QString code(int number);

/// The Georgian name, as documents print it.
QString name(int number);

} // namespace currency

/// Amounts by currency code. A code that is missing counts as 0.
using CurrencySums = QMap<QString, double>;

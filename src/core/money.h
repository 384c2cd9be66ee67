#pragma once

#include <QString>

/// Amounts are stored as doubles, but rounded, compared and written in whole cents, and only here.
/// No text made here has an exponent, a group separator or a minus in front of zero.
namespace money {

/// The number in a text, with "." or "," as its point; 0 when there is none.
double parse(QString text);

/// The nearest whole cent; half a cent goes away from zero.
double round(double amount);

/// At least 0.01 and below 10^12: an amount that an operation may carry.
bool isRecordable(double amount);

/// Whether `available` is at least `needed`, to the cent.
bool covers(double available, double needed);

bool hasCents(double amount);

/// Two decimals: "20.50".
QString fixed(double amount);

/// Four decimals: "2.6500".
QString rate(double rate);

/// Every digit of a stored or typed number and no more: "20.5".
QString plain(double amount);

/// A typed amount as a receipt shows it: unchanged when it is a plain decimal, otherwise as one ("1e3" gives "1000").
QString asTyped(const QString &text);

} // namespace money

#pragma once

#include "core/app_state.h"

#include <QUrl>

/// The row of table OldUser that an exchange with this customer belongs to; UID 0 while there is none.
Result<OldUserRecord> findCustomer(const AppState &state, const Identity &entered, bool institution);

/// The same row, inserted if there is none. Runs inside the caller's transaction and leaves the cache alone.
Result<OldUserRecord> findOrInsertCustomer(const AppState &state, const Identity &entered, bool institution);

/// The stored customer with every field that was filled in this time.
OldUserRecord mergedCustomer(OldUserRecord stored, const Identity &entered, bool institution);

Result<> updateCustomer(const AppState &state, const OldUserRecord &customer);

/// A customer's newest exchange.
struct LastExchange
{
    QString receiptNumber;
    QDateTime moment;
    QString receivedCurrency;
    double received = 0;
    QString paidCurrency;
    double paidOut = 0;

    bool isWithinADay() const;
};

Result<std::optional<LastExchange>> lastExchangeOf(const AppState &state, const QString &personId);

/// Where the name service answers for a personal number; invalid while no host is set.
QUrl nameLookupUrl(const AppState &state, const QString &personId);

/// The longest answer of that service that is read: a name is short, and a longer answer is a failed lookup.
inline constexpr qint64 nameAnswerLimit = 4096;

/// How long that service has to give its whole answer, in milliseconds: a slower one is a failed lookup.
inline constexpr int nameAnswerTime = 30000;

/// Whether a text is a name: one that holds a letter, whatever else it holds. Marks, digits, signs and symbols alone
/// name nobody, however they look.
bool isName(const QString &text);

/// What was entered, with a name that holds no letter taken as none, so that it is neither stored nor put over a
/// known one.
Identity withNamesOnly(Identity entered);

/// The name in an answer of that service: its last quoted text, on one line, without the characters that show
/// nothing, each run of white space made a single blank, and none at either end; empty when that is no name.
QString nameInAnswer(const QByteArray &body);

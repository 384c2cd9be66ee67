#pragma once

#include "operations/recording.h"

/// Which way the foreign currency goes, and which of the two amounts the cashier types.
enum class Deal {
    Buy,        ///< the booth takes the typed foreign amount
    Sell,       ///< the booth pays out the typed foreign amount
    SellForGel, ///< the booth pays out foreign currency for the typed GEL amount
};

/// The other amount of a deal at the current rates, to the cent. Not finite when it would divide by a rate of 0.
double counterAmount(const Amount &foreign, Deal deal, double typed);

/// One exchange, seen from the booth. Both amounts are positive, and one of them is GEL.
struct Exchange
{
    CashAmount received;
    CashAmount paidOut;
    Identity customer;
    bool institution = false;

    bool isSale() const;
    bool hasRecordableAmounts() const;

    /// From 3000 GEL on the customer has to be identified.
    bool lacksIdentity() const;
    /// An institution has to be identified whatever the amount.
    bool lacksInstitutionFields() const;
};

struct RecordedExchange
{
    int receiptNumber = 0;
    OldUserRecord customer;
    double rate = 0;
};

/// The name that the exchange will record: the one typed, or else the one stored of a known customer.
Result<QString> recordedName(const AppState &state, const Exchange &exchange);

/// Writes the customer, the operation and its two cash rows, all or nothing; `state` follows the commit.
Result<RecordedExchange> recordExchange(AppState &state, const Exchange &exchange);

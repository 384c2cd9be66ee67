#pragma once

#include "core/database.h"
#include "core/ledger.h"

#include <QDateTime>
#include <QVector>

/// The logged-in cashier. The rights are named after their columns in table USERS.
struct UserRecord
{
    int uid = -1;
    QString userName;
    bool BUY_CELL = false;
    bool CURS_CHANGE = false;
    bool INPUT_OUTPUT = false;
    bool CLOSE_DAY = false;
    bool REPORTING = false;
    bool SEARCH = false;
    bool INCOME = false;

    static UserRecord fromRow(const Row &row);
    static QStringList rightNames();
};

/// Who an exchange was made with. For a financial institution: its name, and its authorised person.
struct Identity
{
    QString IndividualName; ///< the firm's name
    QString IdentificationNumber;
    QString FamilyName; ///< the person's name and surname
    QString Adress;
    QString DocumentID;
    QString PersonIdNumber;
    QString Official; ///< who issued the document, and when

    /// The seven fields, each with its column of table OldUser, in the order of the table.
    struct Field
    {
        const char *column;
        QString Identity::*member;
    };
    static const std::array<Field, 7> fields;

    /// The fields under the placeholders of "insert old user" and "update old user".
    Bindings bindings() const;

    bool operator==(const Identity &other) const;
};

/// A customer: one row of table OldUser. UID 0 is nobody.
struct OldUserRecord : Identity
{
    int UID = 0;

    /// From all columns of the table, in their order.
    static OldUserRecord fromRow(const Row &row);

    /// The first customer with exactly these texts, or nobody.
    static OldUserRecord findByPersonId(const QVector<OldUserRecord> &customers, const QString &personId);
    static OldUserRecord findByNameAndPersonId(const QVector<OldUserRecord> &customers, const QString &name,
                                               const QString &personId);
};

/// A recorded operation with its customer. One without a customer has its title in `FamilyName`.
struct OperationRecord : Identity
{
    QDateTime OperationDate;
    QString valuta1; ///< currency of the first cash row: what an exchange received
    QString valuta2; ///< currency of the last cash row: what an exchange paid out
    QString cash1;
    QString cash2;
    QString kursi1; ///< buy rate
    QString kursi2; ///< sell rate
    QString OrderN;
    OperationKind OperationType = OperationKind::None;

    /// From a row of any query of the catalog that selects whole operations.
    static OperationRecord fromRow(const Row &row);

    bool receivesCash() const { return OperationType >= OperationKind::CashIn; }
    bool paysCash() const { return OperationType != OperationKind::CashIn; }

    /// Whether the booth sold foreign currency, taking GEL for it.
    bool isSale() const;

    /// The sell rate for a sale, otherwise the buy rate.
    QString appliedRate() const { return isSale() ? kursi2 : kursi1; }

    /// The name under which the lists show a financial institution.
    QString bankTitle() const { return IndividualName + ' ' + PersonIdNumber; }
};

/// One currency's position for the day, and its current rates.
struct Amount
{
    int UID = 0;
    QString ValutaName;
    double startamount = 0;
    double inputamount = 0;
    double OutputAmount = 0; ///< zero or negative
    double RateBuy = 0;
    double RateSell = 0;
    int exchangerateuid = 0;

    static Amount fromRow(const Row &row);

    double balance() const { return startamount + inputamount + OutputAmount; }

    /// Counts a signed cash amount into the day's turnover.
    void add(double cash) { (cash > 0 ? inputamount : OutputAmount) += cash; }
};

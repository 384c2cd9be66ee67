#pragma once

#include "core/ledger.h"

/// What the receipt of a cash-in or a cash-out says about it. The ledger keeps the four as one text, the title.
struct CashDetails
{
    QString purpose;
    QString cashier;
    QString personName; ///< who brought the cash or received it
    QString personalNumber;

    /// "purpose / cashier / name / number"
    QString joined() const;

    /// The pieces of a title, each with the blanks that stood around it.
    static CashDetails split(const QString &title);
};

/// "ხარჯები - ", "გადინება - " or "შემოდინება - "
QString titlePrefix(OperationKind kind);

#pragma once

#include <QString>
#include <QVector>

/// One person of the sanctions list.
struct SanctionEntry
{
    QString firstName;
    QString secondName;
    QString thirdName;
    QString fourthName;

    /// The four parts run together.
    QString wholeName() const { return firstName + secondName + thirdName + fourthName; }
};

/// The persons of a UN Security Council Consolidated List in its published XML form, in document order.
QVector<SanctionEntry> readSanctionsList(const QString &path = ":/res/terrorists.xml");

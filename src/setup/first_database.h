#pragma once

#include "core/settings.h"

struct Cashier
{
    QString name;
    QString password;
    QStringList rights; ///< column names of table USERS
};

/// Whether `folder` holds a database. The empty file that Tarvex leaves when started without one does not count.
bool hasDatabase(const QString &folder);

/// Makes the database of a new installation, whole or not at all, readable by its owner alone.
/// `given` are the settings known so far, as typed; every other key gets its initial value.
Result<> createFirstDatabase(const QString &folder, const Settings &given, const Cashier &cashier);

/// Adds the cashier, or replaces the password and the rights of the one who logs in under that name.
Result<> storeCashier(const QSqlDatabase &database, const Cashier &cashier);

#pragma once

#include "core/database.h"

#include <QMap>

/// The keys of table information. docs/installing.md says what each holds.
namespace setting {

inline constexpr char version[] = "Version";
inline constexpr char skippedVersion[] = "SkippedVersion";
inline constexpr char objectName[] = "ObjectName";
inline constexpr char objectAddress[] = "ObjectAdress";
inline constexpr char licenseNumber[] = "LicenseN";
inline constexpr char licenseDate[] = "LicenseDate";
inline constexpr char printerName[] = "PrinterName";
inline constexpr char printerType[] = "PrinterType";
inline constexpr char email[] = "E-mail";
inline constexpr char emailPassword[] = "E-mailPassword";
inline constexpr char smtpServer[] = "SMTPserver";
inline constexpr char smtpPort[] = "SMTPport";
inline constexpr char expensePassword[] = "Xarjebi";
inline constexpr char webHost[] = "WebHost";
inline constexpr char lookupHost[] = "LookupHost";
inline constexpr char regulatorMailbox[] = "RegulatorMailbox";
inline constexpr char supportServer[] = "SupportServer";
inline constexpr char supportPort[] = "SupportPort";
inline constexpr char supportAccount[] = "SupportAccount";
inline constexpr char supportPassword[] = "SupportPassword";
inline constexpr char supportMailbox[] = "SupportMailbox";
inline constexpr char makerPhone[] = "MakerPhone";
inline constexpr char makerMailbox[] = "MakerMailbox";
inline constexpr char updatePublicKey[] = "UpdatePublicKey";

/// The values of `printerType`.
inline constexpr char a4Printer[] = "0";
inline constexpr char thermalPrinter[] = "1";

QStringList allKeys();

/// Whether the table holds the value hashed or protected, never as typed.
bool isSecret(const QString &key);

/// The value to store for one that was typed: a value of a known form (a host, a port, a mailbox, a date, a version,
/// the printer type, the maker's key) without the blanks around it, and every other as typed. An error that names the
/// key and its form for a value that cannot work. An empty value is no setting, and only the version and the printer
/// type need one.
Result<QString> checked(const QString &key, const QString &typed);

} // namespace setting

/// Values by key. In memory a mail password is usable as it is, and the expense password is its hash.
using Settings = QMap<QString, QString>;

Result<Settings> loadSettings(const QSqlDatabase &database);

/// Writes values as they were typed, all or none, adding the rows that are missing.
/// Returns them as `loadSettings` will give them.
Result<Settings> storeSettings(const QSqlDatabase &database, const Settings &typed);

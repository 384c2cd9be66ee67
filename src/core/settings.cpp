#include "core/settings.h"

#include "core/passwords.h"
#include "platform/platform.h"

namespace {

bool isHashed(const QString &key)
{
    return key == setting::expensePassword;
}

bool isProtected(const QString &key)
{
    return key == setting::emailPassword || key == setting::supportPassword;
}

Result<QString> storedForm(const QString &key, const QString &typed)
{
    if (typed.isEmpty() || !setting::isSecret(key))
        return typed;
    if (isHashed(key))
        return hashPassword(typed);
    if (const auto stored = platform::protectSecret(typed))
        return *stored;
    return Error{"პაროლის დაცვა ვერ მოხერხდა: პარამეტრები არ შეინახა."};
}

QString memoryForm(const QString &key, const QString &stored)
{
    return isProtected(key) ? platform::revealSecret(stored) : stored;
}

// Two statements, because the table of an older database has no unique key to upsert on.
Result<> writeRow(const QSqlDatabase &database, const QString &key, const QString &stored)
{
    const Bindings row = {{":nm", key}, {":vl", stored}};
    const auto updated = execute(database, "update information set settingvalue = :vl where settingname = :nm", row);
    if (!updated)
        return updated;
    return execute(database,
                   "insert into information (settingname, settingvalue) select :nm, :vl "
                   "where not exists (select 1 from information where settingname = :nm)",
                   row);
}

} // namespace

QStringList setting::allKeys()
{
    return {version,         skippedVersion,  objectName,     objectAddress,    licenseNumber, licenseDate,
            printerName,     printerType,     email,          emailPassword,    smtpServer,    smtpPort,
            expensePassword, webHost,         lookupHost,     regulatorMailbox, supportServer, supportPort,
            supportAccount,  supportPassword, supportMailbox, makerPhone,       makerMailbox,  updatePublicKey};
}

bool setting::isSecret(const QString &key)
{
    return isHashed(key) || isProtected(key);
}

Result<Settings> loadSettings(const QSqlDatabase &database)
{
    Settings settings;
    const auto done = execute(database, "select * from information", {}, [&](const Row &row) {
        const QString key = row["settingname"].toString();
        settings.insert(key, memoryForm(key, row["settingvalue"].toString()));
    });
    if (!done)
        return done.error();
    return settings;
}

Result<Settings> storeSettings(const QSqlDatabase &database, const Settings &typed)
{
    Transaction transaction(database);
    if (!transaction.begun())
        return transaction.begun().error();

    Settings saved;
    for (auto pair = typed.begin(); pair != typed.end(); ++pair) {
        const auto stored = storedForm(pair.key(), pair.value());
        if (!stored)
            return stored.error();
        if (const auto written = writeRow(database, pair.key(), *stored); !written)
            return written.error();
        saved.insert(pair.key(), memoryForm(pair.key(), *stored));
    }
    if (const auto done = transaction.commit(); !done)
        return done.error();
    return saved;
}

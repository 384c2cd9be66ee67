#include "updater/database_update.h"

#include "platform/installation.h"
#include "platform/platform.h"
#include "updater/booth_database.h"
#include "updater/sealed_transaction.h"

#include <QDebug>
#include <QDomDocument>
#include <QRegularExpression>
#include <QVersionNumber>

#include <algorithm>

namespace {

// Null unless the first three parts are numbers.
QVersionNumber numbersOf(const QString &version)
{
    static const QRegularExpression form(R"(^\d{1,9}\.\d{1,9}\.\d{1,9}(?=\.|\z))");
    return QVersionNumber::fromString(form.match(version).captured());
}

bool isVersion(const QString &text)
{
    return !numbersOf(text).isNull();
}

template <typename Database>
QString versionOf(Database &database)
{
    return database.setting("Version").value_or(QString());
}

QStringList statementsOf(const QDomElement &step)
{
    QStringList statements;
    for (QDomElement element = step.firstChildElement(); !element.isNull(); element = element.nextSiblingElement())
        statements << element.text();
    return statements;
}

} // namespace

bool isNewerVersion(const QString &a, const QString &b)
{
    return numbersOf(a) > numbersOf(b);
}

BaseUpdate::BaseUpdate(const QByteArray &script)
{
    QDomDocument document;
    wellFormed = document.setContent(script);
    const QDomElement root = document.documentElement();
    for (QDomElement step = root.firstChildElement(); !step.isNull(); step = step.nextSiblingElement())
        steps.insert(step.attribute("version"), statementsOf(step));
}

bool BaseUpdate::leadsTo(const QString &installDir, const QString &targetVersion) const
{
    BoothDatabase database(installDir);
    const QString current = versionOf(database);
    const auto versions = versionsBetween(current, targetVersion);
    return versions && numbersOf(versions->isEmpty() ? current : versions->last()) == numbersOf(targetVersion);
}

bool BaseUpdate::run(const QString &installDir, const QString &targetVersion, const platform::FileLock &lock,
                     std::chrono::milliseconds bound) const
{
    const QString file = installDir + '/' + installation::databaseFile;
    SealedTransaction transaction(file, bound);
    // Checked once the file is open, so that the file checked is the one that the transaction writes.
    if (!lock.holds(file)) {
        qDebug().noquote() << "Update refused: another file has taken the place of the database" << file;
        return false;
    }
    const QString current = versionOf(transaction);
    const auto versions = versionsBetween(current, targetVersion);
    if (!versions)
        return false;

    for (const QString &version : *versions) {
        const QStringList statements = steps.value(version);
        if (!std::all_of(statements.begin(), statements.end(),
                         [&](const QString &statement) { return transaction.execute(statement); }))
            return false;
    }
    const QVersionNumber reached = numbersOf(versions->isEmpty() ? current : versions->last());
    return numbersOf(versionOf(transaction)) == reached && transaction.commit();
}

std::optional<QStringList> BaseUpdate::versionsBetween(const QString &current, const QString &target) const
{
    if (!wellFormed || !isVersion(current) || !isVersion(target)
        || !std::all_of(steps.keyBegin(), steps.keyEnd(), isVersion))
        return std::nullopt;

    QStringList versions;
    for (const QString &version : steps.keys()) {
        if (isNewerVersion(version, current) && !isNewerVersion(version, target))
            versions << version;
    }
    std::stable_sort(versions.begin(), versions.end(),
                     [](const QString &a, const QString &b) { return isNewerVersion(b, a); });
    return versions;
}

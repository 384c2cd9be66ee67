#include "updater/booth_database.h"

#include "platform/installation.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr char connectionName[] = "updater";

bool execute(const QSqlDatabase &database, const QString &statement)
{
    QSqlQuery query(database);
    if (query.exec(statement))
        return true;
    qDebug() << "Statement failed:" << statement << query.lastError().text();
    return false;
}

} // namespace

BoothDatabase::BoothDatabase(const QString &installDir)
    : m_database(QSqlDatabase::addDatabase("QSQLITE", connectionName))
{
    const QFileInfo file(installDir + '/' + installation::databaseFile);
    m_database.setDatabaseName(file.filePath());
    if (file.isFile() && file.size() > 0)
        m_database.open();
}

BoothDatabase::~BoothDatabase()
{
    m_database = {};
    QSqlDatabase::removeDatabase(connectionName);
}

std::optional<QString> BoothDatabase::setting(const QString &key) const
{
    QSqlQuery query(m_database);
    if (!m_database.isOpen() || !query.prepare("select settingvalue from information where settingname = :key"))
        return std::nullopt;
    query.bindValue(":key", key);
    if (!query.exec())
        return std::nullopt;
    return query.last() ? query.value(0).toString() : QString();
}

bool BoothDatabase::executeAll(const QStringList &statements, const std::function<bool()> &holds)
{
    if (!m_database.transaction())
        return false;
    const auto succeeds = [this](const QString &statement) { return execute(m_database, statement); };
    if (std::all_of(statements.begin(), statements.end(), succeeds) && holds() && m_database.commit())
        return true;
    m_database.rollback();
    return false;
}

std::optional<UpdateSource> readUpdateSource(const QString &installDir)
{
    const BoothDatabase database(installDir);
    const auto webHost = database.setting("WebHost");
    const auto publicKey = database.setting("UpdatePublicKey");
    if (!webHost || !publicKey)
        return std::nullopt;
    return UpdateSource{*webHost, *publicKey};
}

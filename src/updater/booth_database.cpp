#include "updater/booth_database.h"

#include "platform/installation.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace {

constexpr char connectionName[] = "updater";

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

std::optional<UpdateSource> readUpdateSource(const QString &installDir)
{
    const BoothDatabase database(installDir);
    const auto webHost = database.setting("WebHost");
    const auto publicKey = database.setting("UpdatePublicKey");
    if (!webHost || !publicKey)
        return std::nullopt;
    return UpdateSource{*webHost, *publicKey};
}

#pragma once

#include <QSqlDatabase>

#include <optional>

/// The database of an installation, open while this object lives. A missing file is not created.
class BoothDatabase
{
public:
    explicit BoothDatabase(const QString &installDir);
    ~BoothDatabase();
    Q_DISABLE_COPY_MOVE(BoothDatabase)

    /// Empty for a setting that has no row. Nothing at all if this is not a database of Tarvex.
    std::optional<QString> setting(const QString &key) const;

private:
    QSqlDatabase m_database;
};

/// Whom an installation takes its updates from.
struct UpdateSource
{
    QString webHost; ///< optionally with ":port"
    QString publicKey;
};

/// Nothing for a folder without a database of Tarvex.
std::optional<UpdateSource> readUpdateSource(const QString &installDir);

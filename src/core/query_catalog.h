#pragma once

#include "core/database.h"

/// The named SQL statements of res/queryxml.xml.
class QueryCatalog
{
public:
    explicit QueryCatalog(const QSqlDatabase &database) : m_database(database) {}

    void load(const QString &path = ":/res/queryxml.xml");

    /// Empty for a name that is not in the catalog.
    QString getQuery(const QString &name) const { return m_queries.value(name); }

    Result<> runQuery(const QString &name, const Bindings &bindings = {}, const RowReader &read = {}) const;

    /// The number that a look-up yields. Yielding no row is a failure.
    Result<int> lookUp(const QString &name, const Bindings &bindings = {}) const;

private:
    QSqlDatabase m_database;
    QHash<QString, QString> m_queries;
};

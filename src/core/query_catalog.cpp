#include "core/query_catalog.h"

#include <QFile>
#include <QXmlStreamReader>

void QueryCatalog::load(const QString &path)
{
    Q_INIT_RESOURCE(data);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug("Failed To Open Xml");
        return;
    }

    QXmlStreamReader xml(&file);
    QString name;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == "queryname") {
            name = xml.readElementText();
        } else if (xml.name() == "queryvalue") {
            const QString sql = xml.readElementText();
            // Half an UPDATE could still run, without its WHERE.
            if (!name.isEmpty() && !sql.isEmpty() && !xml.hasError())
                m_queries.insert(name, sql);
        }
    }
}

Result<> QueryCatalog::runQuery(const QString &name, const Bindings &bindings, const RowReader &read) const
{
    return execute(m_database, getQuery(name), bindings, read);
}

Result<int> QueryCatalog::lookUp(const QString &name, const Bindings &bindings) const
{
    Result<int> found = Error{'"' + name + "\": no row"};
    if (const auto done = runQuery(name, bindings, [&](const Row &row) { found = row[0].toInt(); }); !done)
        return done.error();
    return found;
}

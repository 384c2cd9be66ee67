#include "core/sanctions.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

namespace {

// Reads to the end of the person's element. Of two children of one name the first counts.
SanctionEntry readPerson(QXmlStreamReader &xml)
{
    QMap<QString, QString> children;
    while (xml.readNextStartElement()) {
        const QString tag = xml.name().toString();
        if (tag.endsWith("_NAME") && !children.contains(tag))
            children.insert(tag, xml.readElementText(QXmlStreamReader::IncludeChildElements));
        else
            xml.skipCurrentElement();
    }
    return {children["FIRST_NAME"], children["SECOND_NAME"], children["THIRD_NAME"], children["FOURTH_NAME"]};
}

} // namespace

// Read as a stream: building a document of the two megabytes would be a tenth of the whole start-up.
QVector<SanctionEntry> readSanctionsList(const QString &path)
{
    Q_INIT_RESOURCE(data);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qDebug("faf: the sanctions list does not open: %s", qUtf8Printable(file.errorString()));

    QVector<SanctionEntry> entries;
    QXmlStreamReader xml(&file);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != "INDIVIDUAL")
            continue;
        if (const SanctionEntry entry = readPerson(xml); !entry.wholeName().isEmpty())
            entries << entry;
    }
    if (xml.hasError())
        qDebug("dad: the sanctions list does not parse: %s", qUtf8Printable(xml.errorString()));
    return entries;
}

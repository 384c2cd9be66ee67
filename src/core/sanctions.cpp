#include "core/sanctions.h"

#include <QDomDocument>
#include <QFile>

QVector<SanctionEntry> readSanctionsList(const QString &path)
{
    Q_INIT_RESOURCE(data);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qDebug("faf: the sanctions list does not open: %s", qUtf8Printable(file.errorString()));
    QDomDocument document;
    if (QString error; !document.setContent(file.readAll(), false, &error))
        qDebug("dad: the sanctions list does not parse: %s", qUtf8Printable(error));

    QVector<SanctionEntry> entries;
    const QDomNodeList persons = document.documentElement().elementsByTagName("INDIVIDUAL");
    for (int i = 0; i < persons.size(); ++i) {
        const auto name = [person = persons.at(i)](const char *tag) { return person.firstChildElement(tag).text(); };
        const SanctionEntry entry = {name("FIRST_NAME"), name("SECOND_NAME"), name("THIRD_NAME"), name("FOURTH_NAME")};
        if (!(entry.firstName + entry.secondName + entry.thirdName + entry.fourthName).isEmpty())
            entries << entry;
    }
    return entries;
}

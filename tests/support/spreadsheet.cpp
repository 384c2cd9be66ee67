#include "support/spreadsheet.h"

#include "support/files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

Spreadsheet::Spreadsheet(const QString &path)
{
    const ProgramRun run = runProgram(PYTHON_PROGRAM, {SUPPORT_FOLDER "/spreadsheet.py", path});
    QVERIFY2(run.exitCode == 0, run.errors);
    m_content = QJsonDocument::fromJson(run.output).object();
    if (const QString folder = qEnvironmentVariable("TARVEX_PICTURES"); !folder.isEmpty())
        writeFile(folder + '/' + QFileInfo(path).fileName(), readFile(path));
}

QString Spreadsheet::at(const QString &cells) const
{
    QStringList values;
    for (const QString &cell : cells.split(' '))
        values << m_content["values"][cell].toString();
    return values.join('|');
}

bool Spreadsheet::isMerged(const QString &range) const
{
    return m_content["merged"].toArray().contains(range);
}

#pragma once

#include <QJsonObject>

/// A workbook as openpyxl reads it. One that it cannot read fails the test.
class Spreadsheet
{
public:
    explicit Spreadsheet(const QString &path);

    /// The values of cells such as "A1 B2", joined by "|".
    QString at(const QString &cells) const;
    /// A cell's type and format in words, as in "text 8pt right border".
    QString look(const QString &cell) const { return m_content["looks"][cell].toString(); }
    bool isMerged(const QString &range) const;
    /// The width of a column by its letter, or the height of a row by its number.
    double size(const QString &name) const { return m_content["sizes"][name].toDouble(); }

private:
    QJsonObject m_content;
};

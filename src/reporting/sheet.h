#pragma once

#include "core/result.h"

#include <QDate>
#include <QTemporaryDir>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

/// A workbook of one worksheet. Rows count from 1 and columns go by their letters, as a spreadsheet shows them.
class Sheet
{
public:
    enum Trait {
        Left = 0x01,
        Centred = 0x02,
        Right = 0x04,
        Bold = 0x08,
        Border = 0x10,
        Wrapped = 0x20, ///< and centred vertically
        Shrunk = 0x40,
        White = 0x80,
        Grey = 0x100,
    };
    static constexpr int defaultSize = 0;

    using Style = lxw_format *;

    Sheet();
    ~Sheet();
    Q_DISABLE_COPY_MOVE(Sheet)

    Style style(int points, int traits, const char *numberFormat = nullptr);

    void setWidth(char column, double characters);
    void setHeight(int row, double points);

    /// Always a text cell, whatever the text looks like: never a formula.
    void write(char column, int row, const QString &text, Style style);
    void write(char column, int row, double number, Style style);
    void write(char column, int row, const QDate &date, Style style);

    /// Merges a run of cells, which all get `rangeStyle`, and then writes its first one.
    template <typename Value>
    void merge(char first, char last, int row, Style rangeStyle, const Value &value, Style style)
    {
        mergeRange(first, last, row, rangeStyle);
        write(first, row, value, style);
    }

    /// The content of the XLSX file, or the first thing that went wrong. Nothing can be written afterwards.
    Result<QByteArray> finish();

private:
    void mergeRange(char first, char last, int row, Style style);
    void check(int status);
    QString draftPath() const { return m_folder.filePath("draft.xlsx"); }

    QTemporaryDir m_folder;
    lxw_workbook *m_workbook;
    lxw_worksheet *m_sheet;
    std::optional<Error> m_error;
};

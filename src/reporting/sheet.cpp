#include "reporting/sheet.h"

#include <QFile>

#include <xlsxwriter.h>

namespace {

lxw_col_t indexOf(char column)
{
    return column - 'A';
}

} // namespace

Sheet::Sheet() : m_workbook(workbook_new(draftPath().toUtf8())), m_sheet(workbook_add_worksheet(m_workbook, nullptr))
{
    if (!m_folder.isValid())
        m_error = Error{m_folder.errorString()};
}

Sheet::~Sheet()
{
    lxw_workbook_free(m_workbook);
}

Sheet::Style Sheet::style(int points, int traits, const char *numberFormat)
{
    lxw_format *format = workbook_add_format(m_workbook);
    if (points != defaultSize)
        format_set_font_size(format, points);
    if (traits & (Left | Centred | Right))
        format_set_align(format, traits & Left ? LXW_ALIGN_LEFT : traits & Right ? LXW_ALIGN_RIGHT : LXW_ALIGN_CENTER);
    if (traits & Bold)
        format_set_bold(format);
    if (traits & Border)
        format_set_border(format, LXW_BORDER_THIN);
    if (traits & Wrapped) {
        format_set_text_wrap(format);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    }
    if (traits & Shrunk)
        format_set_shrink(format);
    if (traits & (White | Grey))
        format_set_bg_color(format, traits & White ? 0xFFFFFF : 0xA0A0A4);
    if (numberFormat)
        format_set_num_format(format, numberFormat);
    return format;
}

void Sheet::setWidth(char column, double characters)
{
    check(worksheet_set_column(m_sheet, indexOf(column), indexOf(column), characters, nullptr));
}

void Sheet::setHeight(int row, double points)
{
    check(worksheet_set_row(m_sheet, row - 1, points, nullptr));
}

void Sheet::write(char column, int row, const QString &text, Style style)
{
    check(worksheet_write_string(m_sheet, row - 1, indexOf(column), text.toUtf8(), style));
}

void Sheet::write(char column, int row, double number, Style style)
{
    check(worksheet_write_number(m_sheet, row - 1, indexOf(column), number, style));
}

void Sheet::write(char column, int row, const QDate &date, Style style)
{
    lxw_datetime value = {date.year(), date.month(), date.day(), 0, 0, 0};
    check(worksheet_write_datetime(m_sheet, row - 1, indexOf(column), &value, style));
}

void Sheet::mergeRange(char first, char last, int row, Style style)
{
    check(worksheet_merge_range(m_sheet, row - 1, indexOf(first), row - 1, indexOf(last), "", style));
}

void Sheet::check(int status)
{
    if (status != LXW_NO_ERROR && !m_error)
        m_error = Error{lxw_strerror(lxw_error(status))};
}

Result<QByteArray> Sheet::finish()
{
    if (!m_error)
        check(workbook_close(std::exchange(m_workbook, nullptr)));
    if (m_error)
        return *m_error;
    QFile draft(draftPath());
    if (!draft.open(QIODevice::ReadOnly))
        return Error{draft.errorString()};
    return draft.readAll();
}

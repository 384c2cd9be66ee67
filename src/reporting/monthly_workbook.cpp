#include "reporting/workbooks.h"

#include "core/money.h"
#include "platform/installation.h"
#include "printing/regulator_forms.h"
#include "reporting/sheet.h"

using namespace regulator_form;

namespace {

struct MonthlySheet : Sheet
{
    const Style title = style(10, Centred);
    const Style label = style(9, Left | Border);
    const Style heading = style(10, Bold | Centred | Border);
    const Style rowNumber = style(defaultSize, Centred);
    const Style name = style(8, Left | Border);
    const Style value = style(8, Right | Border);
    const Style note = style(8, Left);

    void setSizes()
    {
        for (const auto &[column, width] : {std::pair('A', 6), {'C', 12}, {'E', 12}, {'G', 5}, {'H', 5}, {'J', 12}})
            setWidth(column, width);
        for (int row = 9; row <= 52; ++row)
            setHeight(row, 12.5);
    }

    void writeHead(const AppState &state, const MonthlyReport &report)
    {
        merge('B', 'J', 3, title, monthlyTitle, title);
        merge('B', 'E', 5, label, "პუნქტის დასახელება" + blanks(10) + state.setting(setting::objectName), label);
        merge('F', 'J', 5, label, "მისამართი" + blanks(8) + state.setting(setting::objectAddress), label);
        merge('B', 'C', 6, label, "საანგარიშო პერიოდი", label);
        write('D', 6, "თვე", label);
        write('E', 6, report.month.rightJustified(2, '0'), rowNumber);
        write('F', 6, "რიცხვი", label);
        merge('G', 'H', 6, label, "", label);
        write('I', 6, "წელი", label);
        write('J', 6, report.year, rowNumber);
        merge('B', 'D', 7, label, "ანგარიშგების წარდგენის თარიღი", label);
        merge('E', 'F', 7, label, "", label);
        merge('G', 'I', 7, label, "ტელეფონი", label);
        write('J', 7, "", label);
    }

    void writeColumnNumbers(int row)
    {
        write('A', row, "1", heading);
        merge('B', 'C', row, heading, "2", heading);
        merge('D', 'H', row, heading, "3", heading);
        merge('I', 'J', row, heading, "4", heading);
    }

    void writeSections(const QVector<Section> &sections)
    {
        for (int section = 0, row = 9; section < sections.size(); ++section, ++row) {
            write('A', row, QString::number(section + 1), heading);
            merge('B', 'H', row, label, sections[section].title, heading);
            merge('I', 'J', row, label, section == 0 ? "*შენიშვნა" : "", label);
            if (section == 0)
                writeColumnNumbers(row += 2);

            int place = 0;
            for (const Item &item : sections[section].items) {
                write('A', ++row, itemNumber(section, place++), rowNumber);
                merge('B', 'C', row, heading, item.name, name);
                merge('D', 'H', row, heading, money::fixed(item.amount), value);
                merge('I', 'J', row, heading, money::fixed(item.other.value_or(0)), value);
            }
        }
    }

    void writeNotes(const QString &date)
    {
        merge('A', 'J', 47, note,
              "შენიშვნა:*" + blanks(9)
                  + "თუ პუნქტს ექნება ვალუტის   ყიდვა-გაყიდვის   შედეგად მიღებული თანხების გარდა სხვა ფულადი",
              note);
        merge('A', 'J', 48, note, "სახსრების შემოდინება ან გადინება, იგი უნდა გაიშიფროს და აღირიცხოს მე-4 სვეტში.",
              note);
        merge('A', 'J', 49, note, "საშუალო კურსის გამოსაანგარიშებლად გამოიყენება საშუალო არითმეტიკულის მეთოდი.", note);
        merge('A', 'I', 51, note, signature, note);
        merge('A', 'J', 52, note, "ოპერაციის განხორციელების თარიღი:" + blanks(4) + date, note);
    }
};

} // namespace

Workbook monthlyWorkbook(const AppState &state, const MonthlyReport &report)
{
    MonthlySheet sheet;
    sheet.setSizes();
    sheet.writeHead(state, report);
    sheet.writeSections(monthlySections(report.sums));
    sheet.writeNotes(report.date);
    return {workbookPath(installation::workbookFolder, "YoveltviuriAngarishgeba"), sheet.finish()};
}

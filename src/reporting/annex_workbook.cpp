#include "reporting/workbooks.h"

#include "core/money.h"
#include "platform/installation.h"
#include "printing/regulator_forms.h"
#include "reporting/sheet.h"

using namespace regulator_form;

namespace {

struct AnnexSheet : Sheet
{
    const Style title = style(10, Centred, "0.00");
    const Style label = style(9, Left | Border);
    const Style heading = style(10, Bold | Centred | Border);
    const Style index = style(defaultSize, Centred | Border);
    const Style caption = style(8, Left | Border | Shrunk);
    const Style sum = style(8, Right | Border);
    const Style grey = style(defaultSize, Grey);
    const Style note = style(8, Left);
    const Style signatureLine = style(8, Bold);
    const Style plain = style(defaultSize, 0);

    void setSizes()
    {
        for (const auto &[column, width] : {std::pair('A', 6), {'C', 10}, {'E', 10}, {'G', 5}, {'H', 5}, {'J', 12}})
            setWidth(column, width);
        for (int row = 4; row <= 58; ++row)
            setHeight(row, 12.5);
        for (const int row : {1, 2, 8, 9, 56})
            setHeight(row, 6);
    }

    void writeHead(const AppState &state, const AnnexReport &report)
    {
        const QString point = state.setting(setting::objectName) + state.setting(setting::objectAddress);
        merge('B', 'I', 3, title, annexTitle, title);
        write('J', 3, annexMark, title);
        merge('B', 'J', 4, label, "პუნქტის დასახელება და მისამართი:" + blanks(6) + point, plain);
        merge('B', 'J', 5, label, "სარეგისტრაციო ნომერი:" + blanks(28) + state.setting(setting::licenseNumber), label);
        merge('B', 'C', 6, label, "საანგარიშო პერიოდი:", plain);
        merge('D', 'E', 6, label, report.figures.period, heading);
        write('G', 6, "თვე", label);
        write('I', 6, "წელი", label);
        write('J', 6, report.figures.year, heading);
        merge('B', 'C', 7, label, "ანგარიშგების წარდგენის თარიღი", caption);
        merge('D', 'H', 7, label, report.date, heading);
        write('I', 7, "ტელეფონი", caption);
        write('J', 7, report.telephone, heading);
    }

    // The form takes the end balances as numbers and every other amount as text.
    void writeItem(int row, const Item &item, bool asNumber)
    {
        merge('B', 'C', row, heading, item.name, caption);
        if (asNumber)
            merge('D', 'H', row, heading, item.amount, sum);
        else
            merge('D', 'H', row, heading, money::fixed(item.amount), sum);
        if (item.other)
            merge('I', 'J', row, heading, money::fixed(*item.other), sum);
        else
            merge('I', 'J', row, plain, "", grey);
    }

    void writeSections(const QVector<Section> &sections)
    {
        constexpr int headingRows[] = {10, 20, 29, 38, 44};
        constexpr int firstItemRows[] = {12, 21, 30, 39, 45};
        for (int section = 0; section < int(std::size(headingRows)); ++section) {
            write('A', headingRows[section], QString::number(section + 1), heading);
            merge('B', 'H', headingRows[section], label, sections[section].title, heading);
            merge('I', 'J', headingRows[section], label, "", label);
            for (int place = 0; place < sections[section].items.size(); ++place) {
                const int row = firstItemRows[section] + place;
                write('A', row, itemNumber(section, place), index);
                writeItem(row, sections[section].items[place], section == sections.size() - 1);
            }
        }
    }

    void writeNotes()
    {
        merge('A', 'B', 53, note, blanks(7) + "შენიშვნა", note);
        merge('B', 'I', 54, note, "ვალუტის ყიდვა-გაყიდვის მიღებული თანხების გარდა აღირიცხება სხვა ფულადი", note);
        merge('B', 'E', 55, note, "* სახსრების შემოდინება ან გადინება", note);
        merge('B', 'E', 57, note, "** იანგარიშება მხოლოდ ეროვნულ ვალუტაში", note);
        merge('A', 'F', 58, note, signature, signatureLine);
    }
};

} // namespace

Workbook annexWorkbook(const AppState &state, const AnnexReport &report, const QString &quarter)
{
    AnnexSheet sheet;
    sheet.setSizes();
    sheet.writeHead(state, report);
    sheet.writeSections(annexSections(report.figures, "*"));
    sheet.writeNotes();
    return {workbookPath(installation::outboxFolder, state.setting(setting::licenseNumber) + '_', '_' + quarter),
            sheet.finish()};
}

#include "printing/printers.h"

#include "core/app_state.h"
#include "core/money.h"
#include "printing/regulator_forms.h"

using namespace regulator_form;

namespace {

constexpr int rowHeight = 45;

void drawHead(Page &page, const AppState &state, const AnnexReport &report)
{
    page.font(40, Bold).text({200, 100, 1699, 159}, Centre, annexTitle);
    page.font(32).text({1620, 120, 1859, 159}, RightMiddle, annexMark);
    page.frame({300, 195, 1899, 239}, Left, " პუნქტის დასახელება და მისამართი:" + blanks(7) + state.headerText);
    page.frame({300, 240, 1899, 284}, Left,
               " სარეგისტრაციო ნომერი:" + blanks(25) + state.setting(setting::licenseNumber));
    page.frame({300, 285, 864, 329}, Left, " საანგარიშო პერიოდი");
    page.frame({865, 285, 1194, 329}, Centre, report.figures.period);
    page.frame({1195, 285, 1414, 329}, Centre, "თვე");
    page.frame({1415, 285, 1639, 329}, Right, "წელი ");
    page.frame({1640, 285, 1899, 329}, Centre, report.figures.year);
    page.frame({300, 330, 864, 374}, Left, " ანგარიშგების წარდგეის თარიღი");
    page.frame({865, 330, 1414, 374}, Centre, report.date);
    page.frame({1415, 330, 1639, 374}, Centre, "ტელეფონი");
    page.frame({1640, 330, 1899, 374}, Centre, report.telephone);
}

// Returns the top of the next section.
int drawSection(Page &page, int top, int index, const Section &section)
{
    const Columns columns = {{200, 300, 865, 1415, 1900}};
    const auto annexCell = [&](int column) { return columns.cell(column, top, rowHeight); };
    const bool hasOtherIncome = section.items.first().other.has_value();

    page.bold().frame(annexCell(0), Centre, QString::number(index + 1));
    page.frame({300, top, hasOtherIncome ? 1414 : 1899, top + rowHeight - 1}, Left, blanks(26) + section.title);
    if (hasOtherIncome)
        page.normal().frame(annexCell(3), Centre, "სხვა შემოსავალი*");
    else
        page.frame(columns.cell(3, top + rowHeight, section.items.size() * rowHeight));

    int row = 0;
    for (const Item &item : section.items) {
        top += rowHeight;
        page.normal().frame(annexCell(0), Centre, itemNumber(index, row++));
        page.frame(annexCell(1), Left, " " + item.name);
        page.framedAmount(annexCell(2), Right, money::fixed(item.amount) + " ");
        if (item.other) {
            const int padding = item.name == currency::name(currency::RUB) ? 2 : 1;
            page.framedAmount(annexCell(3), Right, money::fixed(*item.other) + blanks(padding));
        }
    }
    return top + rowHeight;
}

void drawNotes(Page &page)
{
    page.text({300, 2330, 784, 2374}, Left, "შენიშვნა: ");
    page.text(
        {300, 2385, 1899, 2474}, Left,
        "ვალუტის ყიდვა-გაყიდვის მიღებული თანხების გარდა აღირიცხება სხვა ფულადი \nსახსრების შემოდინება ან გადინება");
    page.text({300, 2500, 1899, 2544}, Left, "იანგარიშება მხოლოდ ეროვნულ ვალუტაში");
    page.bold().text({200, 2550, 1699, 2594}, Left, signature + blanks(6) + underscores(31));
}

} // namespace

void PrintA4::printAnnexReport(const AnnexReport &report)
{
    print({a4Sheet}, [&](Page &page) {
        drawHead(page.pen(3), state, report);
        const QVector<Section> sections = annexSections(report.figures, "**");
        for (int index = 0, top = 425; index < sections.size(); ++index)
            top = drawSection(page, top, index, sections[index]);
        drawNotes(page);
    });
}

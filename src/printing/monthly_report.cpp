#include "printing/printers.h"

#include "core/app_state.h"
#include "core/money.h"
#include "printing/regulator_forms.h"

using namespace regulator_form;

namespace {

constexpr int rowHeight = 55;

void drawHead(Page &page, const AppState &state, const MonthlyReport &report)
{
    page.font(40, Bold).text({200, 100, 1899, 159}, Centre, monthlyTitle);
    page.font(32);
    page.frame({300, 195, 1149, 249}, LeftMiddle,
               " პუნქტის დასახელება" + blanks(12) + state.setting(setting::objectName));
    page.frame({1150, 195, 1899, 249}, LeftMiddle, " მისამართი" + blanks(7) + state.setting(setting::objectAddress));
    page.frame({300, 250, 724, 304}, LeftMiddle, " საანგარიშო პერიოდი");
    page.frame({725, 250, 874, 304}, LeftWrapped, " თვე");
    page.frame({875, 250, 1149, 304}, Centre, report.month);
    page.frame({1150, 250, 1349, 304}, Left, " რიცხვი");
    page.frame({1350, 250, 1549, 304});
    page.frame({1550, 250, 1749, 304}, Left, " წელი");
    page.frame({1750, 250, 1899, 304}, Centre, report.year);
    page.frame({300, 305, 874, 359}, Left, " ანგარიშგების წარდგენის თარიღი");
    page.frame({875, 305, 1349, 359});
    page.frame({1350, 305, 1549, 359}, Left, " ტელეფონი");
    page.frame({1550, 305, 1899, 359});
}

void drawSections(Page &page, const QVector<Section> &sections)
{
    const Columns titleColumns = {{200, 300, 1550, 1900}};
    const Columns columns = {{200, 300, 725, 1550, 1900}};
    int top = 450;
    const auto monthlyCell = [&](int column) { return columns.cell(column, top, rowHeight); };

    for (int section = 0; section < sections.size(); ++section) {
        page.bold().headings(titleColumns, top, rowHeight, {QString::number(section + 1), sections[section].title, ""});
        if (section == 0) {
            page.normal().text(monthlyCell(3), Left, " *შენიშვნა");
            top = 530;
            page.bold().headings(columns, top, rowHeight, {"1", "2", "3", "4"});
        }
        top += rowHeight;

        int row = 0;
        for (const Item &item : sections[section].items) {
            page.normal().frame(monthlyCell(0), Centre, itemNumber(section, row++));
            page.frame(monthlyCell(1), Left, " " + item.name);
            page.framedAmount(monthlyCell(2), Right, money::fixed(item.amount) + " ");
            page.framedAmount(monthlyCell(3), Right, money::fixed(item.other.value_or(0)) + " ");
            top += rowHeight;
        }
    }
}

void drawNotes(Page &page, const MonthlyReport &report, MonthlyEdition edition)
{
    const bool preview = edition == MonthlyEdition::Preview;
    const QString start =
        "შენიშვნა:*" + blanks(5) + "თუ პუნქტს ექნება ვალუტის ყიდვა-გაყიდვის შედეგად მიღებული თანხების გარდა სხვა ";
    const QString end = "შემოდინება ან გადინება, იგი უნდა გაიშიფროს და აღირიცხოს მე-4 სვეტში.";

    page.font(28).text({200, 2530, 1799, 2584}, Left, start + (preview ? "ფულადი" : "ფული სახსრების"));
    page.text({200, 2575, 1799, 2629}, Left, preview ? "სახსრების " + end : end);
    page.text({200, 2620, 1799, 2664}, Left,
              "საშუალო კურსის გამოსაანგარიშებლად გამოიყენება საშუალო არითმეტიკულის მეთოდი");
    page.text({200, 2700, 1049, 2744}, Left, signature);
    page.text({200, 2750, 1049, 2794}, Left, "ოპერაციის განხორციელების თარიღი:  " + report.date);
}

} // namespace

void drawMonthlyReport(Page &page, const AppState &state, const MonthlyReport &report, MonthlyEdition edition)
{
    page.pen(3).face(edition == MonthlyEdition::Preview ? Face::Screen : Face::Sylfaen);
    drawHead(page, state, report);
    drawSections(page, monthlySections(report.sums));
    drawNotes(page, report, edition);
}

void PrintA4::printMonthlyReport(const MonthlyReport &report, MonthlyEdition edition)
{
    print({a4Sheet}, [&](Page &page) { drawMonthlyReport(page, state, report, edition); });
}

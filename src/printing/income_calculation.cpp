#include "printing/printers.h"

#include "core/app_state.h"
#include "core/clock.h"

namespace {

constexpr char title[] = "ვალუტის გადამცვლელი ჯიხურის შემოსავლის გაანგარიშება";

QStringList headings(const QString &first)
{
    return {first,
            "კოდი",
            "საშუალო\nკურსი\nლართან\nმიმართებით",
            "მიღებულია",
            "ყიდვა\nლარის\nექვივალენტში",
            "გაყიდვა",
            "გაყიდვა\nლარის\nექვივალენტში"};
}

QString licenceLine(const AppState &state)
{
    return "ლიცენზია №: " + state.setting(setting::licenseNumber);
}

// The five columns after a currency's name and code.
void drawFigures(Page &page, const Columns &columns, int top, int height, Align align, const IncomeRecord &record)
{
    int column = 2;
    for (const QString &figure : record.exchangeFigures())
        page.framedAmount(columns.cell(column++, top, height), align, figure + " ");
}

} // namespace

void PrintA4::printIncomeCalculation(const IncomeCalculation &calculation)
{
    const QDateTime now = Clock::now();
    print({a4Sheet}, [&](Page &page) {
        page.pen(2).text({200, 105, 549, 149}, Centre, "თარიღი");
        page.text({550, 105, 749, 149}, Centre, "დრო");
        page.font(30, Bold).frame({200, 150, 549, 199}, Centre, now.toString(date_format::document));
        page.frame({550, 150, 749, 199}, Centre, now.toString(date_format::time));
        page.font(28).text({200, 205, 749, 254}, Left, licenceLine(state));
        page.font(35, Bold).text({800, 150, 1899, 199}, Right, title);
        page.font(28).text({800, 205, 1899, 254}, Right, calculation.period);

        const Columns columns = {{200, 550, 750, 970, 1200, 1430, 1660, 1900}};
        page.frame({200, 270, 1899, 429}).headings(columns, 270, 160, headings("ვალუტის\nდასახელება\n"));
        int top = 430;
        for (const int number : currency::byNumber) {
            // This form has always spelled the dram its own way.
            const QString name = number == currency::AMD ? "სომხრური დრამი" : currency::name(number);
            page.face(Face::Sylfaen).frame(columns.cell(0, top, 50), Left, " " + name);
            page.face(Face::Arial).frame(columns.cell(1, top, 50), Centre, currency::code(number));
            drawFigures(page, columns, top, 50, RightMiddle, calculation.records[currency::code(number)]);
            top += 50;
        }
        page.frame({200, 430, 1899, 829});

        page.face(Face::Sylfaen).text({200, 840, 299, 889}, Left, "სულ:");
        page.framedAmount({1200, 830, 1429, 879}, Centre, calculation.purchasesTotal);
        page.framedAmount({1660, 830, 1899, 879}, Centre, calculation.salesTotal);
        page.amount({200, 890, 1399, 939}, Left, "შემოსავალი:    " + calculation.income + " ლარი");
        page.cutLine({200, 940}, {1900, 940});
    });
}

void PrintTermuli::printIncomeCalculation(const IncomeCalculation &calculation)
{
    const QDateTime now = Clock::now();
    print({{1550, 800}}, [&](Page &page) {
        page.pen(3).font(22).text({50, 50, 349, 84}, Centre, "თარიღი");
        page.frame({50, 85, 349, 119}, Centre, now.toString(date_format::document));
        page.text({350, 50, 499, 84}, Centre, "დრო");
        page.frame({350, 85, 499, 119}, Centre, now.toString(date_format::time));
        page.text({50, 125, 449, 159}, LeftMiddle, licenceLine(state));
        page.font(32, Bold).text({450, 75, 1499, 124}, Right, title);
        page.font(24).text({450, 125, 1499, 159}, RightMiddle, calculation.period);

        const Columns columns = {{50, 350, 500, 700, 900, 1100, 1300, 1500}};
        page.headings(columns, 170, 130, headings("ვალუტის\nდასახელება"));
        int top = 300;
        for (const int number : currency::byNumber) {
            const QString code = currency::code(number);
            page.frame(columns.cell(0, top, 30), LeftMiddle, " " + currency::name(number));
            page.frame(columns.cell(1, top, 30), Centre, number == currency::EUR ? " " + code : code);
            drawFigures(page, columns, top, 30, Right, calculation.records[code]);
            top += 30;
        }

        page.text({50, 550, 249, 579}, LeftMiddle, "სულ: ");
        page.framedAmount({900, 540, 1099, 569}, Centre, calculation.purchasesTotal);
        page.framedAmount({1300, 540, 1499, 569}, Centre, calculation.salesTotal);
        page.amount({50, 585, 549, 614}, Left, "შემოსავალი: " + calculation.income + " ლარი");
    });
}

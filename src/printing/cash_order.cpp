#include "printing/printers.h"

#include "core/app_state.h"
#include "core/clock.h"
#include "core/money.h"

void PrintA4::printCashOrder()
{
    print({a4Sheet}, [&](Page &page) {
        page.text({200, 100, 1899, 139}, Left, state.headerText);
        page.text({200, 100, 1899, 139}, Right, Clock::now().toString(date_format::documentMoment));
        page.font(42).text({200, 145, 1899, 204}, Centre, "სალაროს ორდერი");

        const Columns columns = {{200, 340, 630, 920, 1210, 1500, 1700, 1900}};
        page.font(28).frame({200, 230, 1899, 309});
        page.headings(
            columns, 230, 80,
            {"ვალუტა", "ნაშთი დღის\nდასაწყისში", "მიღებულია", "გაცემულია", "ნაშთი სალაროში", "ყიდვა", "გაყიდვა"});

        int top = 310;
        for (const int number : currency::cashOrder) {
            const Amount position = state.amounts.value(number);
            const auto cell = [&](int column) { return columns.cell(column, top, 40); };
            page.frame(cell(0), Centre, currency::code(number));
            page.framedAmount(cell(1), RightMiddle, money::fixed(position.startamount) + " ");
            page.framedAmount(cell(2), RightMiddle, money::fixed(position.inputamount) + " ");
            page.framedAmount(cell(3), RightMiddle, money::fixed(position.OutputAmount) + " ");
            page.framedAmount(cell(4), RightMiddle, money::fixed(position.balance()) + " ");
            page.framedAmount(cell(5), RightMiddle, money::rate(position.RateBuy));
            page.framedAmount(cell(6), RightMiddle, money::rate(position.RateSell));
            top += 40;
        }
    });
}

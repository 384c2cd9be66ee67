// A salary prints two receipts on one sheet: the net pay, and below it the income tax.

#include "printing/printers.h"
#include "printing/receipt_captions.h"

namespace {

struct Share
{
    QString receiptNumber;
    QString kind;
    QString purpose;
    QString amount;
};

Share netPay(const SalaryReceipts &receipts)
{
    return {receipts.receiptNumber, "გასაცემი ხელფასი ", " ხარჯები - ხელფასი გასაცემი", receipts.netPay};
}

Share incomeTax(const SalaryReceipts &receipts)
{
    return {receipts.receiptNumber + ".1", "ხელფასი საშემოსავლო ", " ხარჯები - ხელფასი საშემოსავლო",
            receipts.incomeTax};
}

} // namespace

void PrintA4::printSalaryReceipts(const SalaryReceipts &receipts)
{
    print({a4Sheet}, [&](Page &page) {
        for (const auto &[top, share] : {std::pair(110, netPay(receipts)), std::pair(600, incomeTax(receipts))}) {
            drawSalaryReceipt(page.pen(2).origin(0, top), receipts.dateTime);
            page.bold().text({1060, 105, 1359, 154}, LeftMiddle, receipts.registrationNumber);
            page.text({1060, 155, 1359, 204}, LeftMiddle, share.receiptNumber);
            page.normal().text({1360, 105, 1899, 154}, RightMiddle, share.kind);
            page.frame({1060, 230, 1899, 319}, Left, share.purpose);
            page.bold().framedAmount({1560, 320, 1899, 379}, Centre, share.amount);
        }
    });
}

void PrintA4::drawSalaryReceipt(Page &page, const QString &dateTime)
{
    page.font(28).text({200, 10, 1899, 59}, Left, caption::pointLedger);
    page.font(34).text({200, 55, 1899, 104}, Centre, caption::a4::title);
    page.font(28).text({200, 105, 1049, 154}, RightMiddle, caption::licence);
    page.text({200, 155, 1049, 204}, RightMiddle, caption::a4::stub);
    page.text({1360, 155, 1899, 204}, RightMiddle, dateTime + " ");
    page.frame({200, 230, 1899, 379});
    page.text({200, 230, 1049, 319}, Right, caption::a4::purpose);
    page.text({200, 320, 1049, 379}, RightMiddle, caption::a4::currency);
    page.frame({1060, 320, 1899, 379});
    page.bold().frame({1060, 320, 1309, 379}, Centre, currency::code(currency::GEL));
    page.normal().frame({1310, 320, 1559, 379}, RightMiddle, "თანხა: ");
    page.text({200, 395, 1369, 444}, Right, caption::signature);
    page.text({1370, 395, 1899, 444}, Bottom, underscores(40));
    page.cutLine({200, 470}, {1900, 470});
}

void PrintTermuli::printSalaryReceipts(const SalaryReceipts &receipts)
{
    print({{1550, 800}}, [&](Page &page) {
        for (const auto &[top, share] : {std::pair(40, netPay(receipts)), std::pair(340, incomeTax(receipts))}) {
            drawSalaryReceipt(page.pen(3).origin(0, top), receipts.dateTime);
            page.font(26, Bold).text({785, 95, 1084, 124}, LeftMiddle, share.receiptNumber);
            page.amount({1245, 205, 1494, 239}, Centre, share.amount);
            page.font(22).text({1265, 65, 1504, 94}, RightMiddle, share.kind);
            page.text({785, 150, 1284, 189}, Left, share.purpose);
        }
        page.origin(0, 0).bold().text({785, 105, 934, 134}, LeftMiddle, receipts.registrationNumber);
        page.text({785, 403, 934, 432}, LeftMiddle, receipts.registrationNumber);
    });
}

void PrintTermuli::drawSalaryReceipt(Page &page, const QString &dateTime)
{
    page.font(22).text({50, 0, 774, 29}, LeftMiddle, caption::boothLedger);
    page.font(26, Bold).text({50, 30, 1499, 59}, Centre, caption::thermal::expenseTitle);
    page.font(22).text({50, 65, 774, 94}, Right, caption::licence);
    page.text({50, 100, 774, 129}, Right, caption::thermal::stub);
    page.bold().text({1025, 100, 1494, 129}, Right, dateTime);
    page.frame({50, 150, 1499, 239});
    page.normal().text({50, 150, 774, 179}, Right, caption::thermal::purpose);
    page.text({50, 200, 774, 229}, Right, caption::thermal::currency);
    page.frame({775, 150, 1499, 239});
    page.bold().frame({775, 205, 1004, 239}, Centre, currency::code(currency::GEL));
    page.normal().frame({1005, 205, 1234, 239}, Right, "თანხა: ");
    page.frame({1235, 205, 1499, 239});
    page.bold().text({50, 245, 944, 294}, Right, caption::signature);
    page.text({945, 235, 1474, 284}, Bottom, underscores(40));
}

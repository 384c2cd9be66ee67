// The receipt of a cash-in or cash-out, and its shorter sibling, the receipt of an expense.

#include "printing/printers.h"
#include "printing/receipt_captions.h"

namespace {

constexpr QSize thermalSheet(1700, 800);

QString nameCaption(const CashReceipt &receipt)
{
    return receipt.cashIn ? "შემომტანის სახელი და გვარი: " : "მიმღების სახელი და გვარი: ";
}

QString numberCaption(const CashReceipt &receipt)
{
    return receipt.cashIn ? "შემომტანის პირადი №: " : "მიმღების პირადი №: ";
}

// An expense's purpose breaks at its first "/", and the blank after that is dropped.
QString firstLine(const QString &purpose)
{
    return purpose.section('/', 0, 0);
}

QString secondLine(const QString &purpose)
{
    return purpose.section('/', 1).mid(1);
}

void drawA4Head(Page &page, const ExpenseReceipt &receipt)
{
    page.text({200, 100, 1899, 139}, Left, caption::pointLedger);
    page.text({200, 100, 1899, 139}, Centre, receipt.markDate);
    page.text({200, 100, 1899, 139}, Right, receipt.duplicateMark);
    page.font(37).text({200, 145, 1899, 194}, Centre, caption::a4::title);
    page.font(28).text({200, 200, 1049, 289}, Right, caption::licence);
    page.text({200, 240, 1049, 329}, Right, caption::a4::stub);
    page.bold().text({1067, 200, 1916, 289}, Left, receipt.registrationNumber);
    page.normal().text({1060, 200, 1899, 289}, Right, receipt.kindWord);
    page.bold().text({1067, 240, 1916, 329}, Left, receipt.receiptNumber);
    page.normal().text({1060, 240, 1899, 329}, Right, receipt.dateTime);
    page.text({200, 285, 1049, 324}, Right, caption::a4::purpose);
}

// The two boxes end at `bottom`, with the currency and the amount as their last row.
void drawA4Foot(Page &page, const ExpenseReceipt &receipt, int bottom)
{
    page.frame({200, 285, 1059, bottom}).frame({1060, 285, 1899, bottom});
    page.font(28).text({200, bottom - 44, 1049, bottom - 5}, Right, caption::a4::currency);
    page.bold().frame({1060, bottom - 39, 1329, bottom}, Centre, receipt.currency);
    page.normal().frame({1330, bottom - 39, 1559, bottom}, RightMiddle, "თანხა:");
    page.bold().framedAmount({1560, bottom - 39, 1899, bottom}, Centre, receipt.amount);
    page.normal().text({200, bottom + 6, 1299, bottom + 65}, RightMiddle, caption::signature);
    page.line({1300, bottom + 51}, {1900, bottom + 51});
}

void drawThermalHead(Page &page, const ExpenseReceipt &receipt, const QString &ledger, const QString &title,
                     const QString &indent)
{
    page.pen(3).text({50, 50, 849, 89}, LeftMiddle, ledger);
    page.text({850, 50, 1649, 89}, RightMiddle, receipt.duplicateMark + " " + receipt.markDate);
    page.font(32, Bold).text({50, 90, 1649, 149}, Centre, title);
    page.font(28).text({50, 155, 849, 194}, Right, caption::licence);
    page.bold().text({850, 155, 1099, 194}, Left, indent + receipt.registrationNumber);
    page.normal().text({1100, 155, 1649, 194}, Right, indent + receipt.kindWord);
    page.text({50, 200, 849, 239}, Right, caption::thermal::stub);
    page.bold().text({850, 200, 1099, 239}, Left, indent + receipt.receiptNumber);
    page.text({1100, 200, 1649, 239}, Right, receipt.dateTime);
    page.normal().text({50, 260, 849, 299}, Right, caption::thermal::purpose);
}

void drawThermalFoot(Page &page, const ExpenseReceipt &receipt, int bottom, int signatureTop)
{
    page.frame({50, 255, 1649, bottom}).frame({850, 255, 1649, bottom});
    page.text({50, bottom - 44, 849, bottom - 5}, Right, caption::thermal::currency);
    page.bold().frame({850, bottom - 44, 1109, bottom}, Centre, receipt.currency);
    page.normal().frame({1110, bottom - 44, 1369, bottom}, Right, "თანხა: ");
    page.bold().framedAmount({1370, bottom - 44, 1649, bottom}, Centre, receipt.amount);
    page.normal().text({50, signatureTop, 1649, signatureTop + 49}, Right, caption::signature + underscores(34));
}

} // namespace

void PrintA4::printCashReceipt(const CashReceipt &receipt)
{
    print({a4Sheet}, [&](Page &page) {
        drawA4Head(page, receipt);
        page.text({200, 325, 1049, 364}, Right, "მოლარე:");
        page.text({200, 370, 1049, 409}, Right, nameCaption(receipt));
        page.text({200, 410, 1049, 449}, Right, numberCaption(receipt));
        page.font(24).text({1070, 285, 1909, 324}, Left, receipt.purpose);
        page.text({1070, 325, 1909, 364}, Left, receipt.cashier);
        page.text({1070, 375, 1909, 414}, Left, receipt.personName);
        page.text({1070, 415, 1909, 454}, Left, receipt.personalNumber);
        drawA4Foot(page, receipt, 504);
        page.cutLine({200, 580}, {1900, 580});
    });
}

void PrintA4::printExpenseReceipt(const ExpenseReceipt &receipt)
{
    print({a4Sheet}, [&](Page &page) {
        drawA4Head(page, receipt);
        page.font(24).text({1070, 285, 1909, 404}, Left, firstLine(receipt.purpose));
        page.text({1070, 320, 1909, 439}, Left, secondLine(receipt.purpose));
        drawA4Foot(page, receipt, 404);
        page.cutLine({200, 500}, {1900, 500});
    });
}

void PrintTermuli::printCashReceipt(const CashReceipt &receipt)
{
    print({thermalSheet}, [&](Page &page) {
        drawThermalHead(page, receipt, caption::pointLedger, caption::thermal::cashTitle, "");
        page.text({50, 310, 849, 349}, Right, "მოლარე: ");
        page.text({50, 360, 849, 399}, Right, nameCaption(receipt));
        page.text({50, 410, 849, 449}, Right, numberCaption(receipt));
        page.text({860, 260, 1659, 299}, Left, receipt.purpose);
        page.text({860, 310, 1499, 429}, Left, receipt.cashier);
        page.text({860, 360, 1499, 479}, Left, receipt.personName);
        page.text({860, 410, 1499, 529}, Left, receipt.personalNumber);
        drawThermalFoot(page, receipt, 494, 530);
    });
}

void PrintTermuli::printExpenseReceipt(const ExpenseReceipt &receipt)
{
    print({thermalSheet}, [&](Page &page) {
        drawThermalHead(page, receipt, caption::boothLedger, caption::thermal::expenseTitle, " ");
        page.text({850, 260, 1649, 299}, Left, firstLine(receipt.purpose));
        page.text({860, 305, 1499, 424}, Left, secondLine(receipt.purpose));
        drawThermalFoot(page, receipt, 394, 415);
    });
}

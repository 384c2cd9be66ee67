#include "reporting/workbooks.h"

#include "core/money.h"
#include "platform/installation.h"
#include "reporting/sheet.h"

namespace {

constexpr std::pair<int, const char *> columns[] = {
    {20, "თარიღი"},
    {11, "დრო"},
    {15, "ლიც. N"},
    {11, "ქვითრის N"},
    {40, "პიროვნების სახელი და გვარი"},
    {20, "პირადობის N"},
    {8, "გადასაცვლელი ვალ. დასახელება"},
    {17, "თანხა"},
    {8, "გადაცვლილი ვალ. დასახელება"},
    {17, "თანხა"},
    {8, "კურსი"},
    {20, "პირადი N"},
    {30, "პირადობის გამცემი ორგანო და გაცემის თარიღი"},
    {25, "მისამართი"},
    {32, "კომ. ბანკი ან სხვა ვალუტის პუნქტი"},
    {25, "საიდენტიფიკაციო N"},
};

struct OperationsSheet : Sheet
{
    const Style header = style(defaultSize, Centred | Wrapped | Border | White);
    const Style centred = style(defaultSize, Centred);
    const Style date = style(defaultSize, Centred, "yyyy-mm-dd");
    const Style left = style(defaultSize, Left);
    const Style amount = style(defaultSize, Right | Border, "0.0000");

    void writeHeader()
    {
        char letter = 'A';
        for (const auto &[width, title] : columns) {
            setWidth(letter, width);
            write(letter++, 1, title, header);
        }
    }

    void writeOperation(int row, const OperationRow &operation)
    {
        for (int column = 0; column < operation.texts.size(); ++column) {
            const char letter = char('A' + column);
            switch (column) {
            case OperationRow::Date:
                write(letter, row, operation.date, date);
                break;
            case OperationRow::ReceivedAmount:
            case OperationRow::PaidAmount:
            case OperationRow::Rate:
                write(letter, row, money::parse(operation.texts[column]), amount);
                break;
            default:
                write(letter, row, operation.texts[column], column == OperationRow::DocumentId ? left : centred);
            }
        }
    }

    void writeTotals(int row, const CurrencySums &totals)
    {
        for (const int number : currency::byNumber) {
            write('G', row, currency::code(number), centred);
            write('I', row++, totals[currency::code(number)], amount);
        }
    }
};

} // namespace

Workbook operationsWorkbook(const CollectedOperations &collected)
{
    OperationsSheet sheet;
    sheet.writeHeader();
    int row = 2;
    for (const OperationRow &operation : collected.rows)
        sheet.writeOperation(row++, operation);

    sheet.write('E', row + 4, "ყიდვა", sheet.centred);
    sheet.writeTotals(row + 5, collected.buyTotals);
    sheet.write('E', row + 14, "გაყიდვა", sheet.centred);
    sheet.writeTotals(row + 14, collected.sellTotals);
    return {workbookPath(installation::workbookFolder, "KrebuliOperaciebze"), sheet.finish()};
}

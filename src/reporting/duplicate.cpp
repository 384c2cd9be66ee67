#include "reporting/duplicate.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/operation_title.h"
#include "printing/printers.h"

namespace {

QString withoutSign(QString amount)
{
    return amount.remove('-');
}

QString today()
{
    return Clock::today().toString(date_format::document);
}

ExchangeReceipt exchangeReceipt(const AppState &state, const OperationRecord &operation)
{
    ExchangeReceipt receipt;
    receipt.customer = operation;
    receipt.headerText = state.headerText;
    receipt.receiptNumber = operation.OrderN;
    receipt.inCurrency = operation.valuta1;
    receipt.inAmount = operation.cash1;
    receipt.outCurrency = operation.valuta2;
    receipt.outAmount = withoutSign(operation.cash2);
    receipt.date = operation.OperationDate.toString(date_format::document);
    receipt.time = operation.OperationDate.toString(date_format::time);
    receipt.rate = shownRate(operation);
    receipt.singleCopy = operation.OperationType == OperationKind::InstitutionExchange;
    receipt.reprintDate = today();
    return receipt;
}

ExpenseReceipt expenseReceipt(const AppState &state, const OperationRecord &operation, const QString &purpose)
{
    ExpenseReceipt receipt;
    receipt.registrationNumber = state.setting(setting::licenseNumber);
    receipt.receiptNumber = operation.OrderN;
    receipt.kindWord = ExpenseReceipt::kindWordOf(operation.OperationType);
    receipt.dateTime = operation.OperationDate.toString(date_format::documentMoment);
    receipt.purpose = purpose;
    receipt.currency = operation.valuta2;
    receipt.amount = withoutSign(operation.cash2);
    receipt.duplicateMark = duplicateWord;
    receipt.markDate = today();
    return receipt;
}

CashReceipt cashReceipt(const AppState &state, const OperationRecord &operation)
{
    const CashDetails details = CashDetails::split(operation.FamilyName);
    const bool cashIn = operation.OperationType == OperationKind::CashIn;
    ExpenseReceipt receipt = expenseReceipt(state, operation, details.purpose);
    // A cash-in names what it received, its first cash row, as the search screen shows it.
    if (cashIn) {
        receipt.currency = operation.valuta1;
        receipt.amount = operation.cash1;
    }
    return {receipt, details.cashier, details.personName, details.personalNumber, cashIn};
}

} // namespace

QString shownRate(const OperationRecord &operation)
{
    const bool asStored = operation.OperationType == OperationKind::InstitutionExchange && operation.isSale();
    return asStored ? operation.appliedRate() : money::rate(money::parse(operation.appliedRate()));
}

void printDuplicate(AppState &state, const OperationRecord &operation)
{
    const auto printer = ReceiptPrinter::chosen(state);
    const OperationKind kind = operation.OperationType;
    if (isExchange(kind))
        printer->printExchangeReceipt(exchangeReceipt(state, operation));
    else if (kind == OperationKind::CashIn || kind == OperationKind::CashOut)
        printer->printCashReceipt(cashReceipt(state, operation));
    else
        printer->printExpenseReceipt(expenseReceipt(state, operation, operation.FamilyName));
}

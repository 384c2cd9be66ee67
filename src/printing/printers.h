#pragma once

#include "printing/documents.h"
#include "printing/page.h"

#include <memory>

class AppState;
class QPrinter;

struct Paper
{
    QSize sheet; ///< as the document lies on it; wider than high is landscape
    int copies = 1;

    /// Sets a printer to this paper, edge to edge.
    void applyTo(QPrinter &printer) const;
};

/// The documents that both kinds of printer have, on the printer that setting PrinterName names.
/// Printing reports nothing: a printer that does not start leaves a debug line, and the caller goes on.
class ReceiptPrinter
{
public:
    /// The kind that setting PrinterType chooses.
    static std::unique_ptr<ReceiptPrinter> chosen(AppState &state);

    explicit ReceiptPrinter(AppState &state);
    virtual ~ReceiptPrinter() = default;

    virtual void printExchangeReceipt(const ExchangeReceipt &receipt) = 0;
    virtual void printCashReceipt(const CashReceipt &receipt) = 0;
    virtual void printExpenseReceipt(const ExpenseReceipt &receipt) = 0;
    virtual void printSalaryReceipts(const SalaryReceipts &receipts) = 0;
    virtual void printIncomeCalculation(const IncomeCalculation &calculation) = 0;

protected:
    void print(const Paper &paper, const std::function<void(Page &)> &draw) const;

    const AppState &state;
};

/// The page of the monthly report comes in two editions, which differ in their font and in two lines of the notes.
enum class MonthlyEdition { Paper, Preview };

void drawMonthlyReport(Page &page, const AppState &state, const MonthlyReport &report, MonthlyEdition edition);

class PrintA4 : public ReceiptPrinter
{
public:
    using ReceiptPrinter::ReceiptPrinter;

    void printExchangeReceipt(const ExchangeReceipt &receipt) override;
    void printCashReceipt(const CashReceipt &receipt) override;
    void printExpenseReceipt(const ExpenseReceipt &receipt) override;
    void printSalaryReceipts(const SalaryReceipts &receipts) override;
    void printIncomeCalculation(const IncomeCalculation &calculation) override;

    /// The positions and rates of this moment.
    void printCashOrder();
    void printMonthlyReport(const MonthlyReport &report, MonthlyEdition edition = MonthlyEdition::Paper);
    void printAnnexReport(const AnnexReport &report);

private:
    static void drawExchangeReceipt(Page &page, const ExchangeReceipt &receipt);
    static void drawSalaryReceipt(Page &page, const QString &dateTime);
};

/// The thermal printer, with paper 80 mm wide.
class PrintTermuli : public ReceiptPrinter
{
public:
    using ReceiptPrinter::ReceiptPrinter;

    void printExchangeReceipt(const ExchangeReceipt &receipt) override;
    void printCashReceipt(const CashReceipt &receipt) override;
    void printExpenseReceipt(const ExpenseReceipt &receipt) override;
    void printSalaryReceipts(const SalaryReceipts &receipts) override;
    void printIncomeCalculation(const IncomeCalculation &calculation) override;

private:
    static void drawExchangeReceipt(Page &page, const ExchangeReceipt &receipt);
    static void drawSalaryReceipt(Page &page, const QString &dateTime);
};

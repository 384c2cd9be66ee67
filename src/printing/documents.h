#pragma once

#include "core/records.h"

// What the documents say. Their texts are printed as they are given.

inline constexpr char duplicateWord[] = "დუბლიკატი";

struct ExchangeReceipt
{
    Identity customer;
    QString headerText;
    QString receiptNumber;
    QString inCurrency;
    QString inAmount;
    QString outCurrency;
    QString outAmount;
    QString date;
    QString time;
    QString rate;
    bool singleCopy = false; ///< on A4, for a financial institution
    QString reprintDate;     ///< empty on the first print
};

struct ExpenseReceipt
{
    QString registrationNumber;
    QString receiptNumber;
    QString kindWord;
    QString dateTime;
    QString purpose;
    QString currency;
    QString amount;
    QString duplicateMark; ///< empty on the first print, like `markDate`
    QString markDate;

    static QString kindWordOf(OperationKind kind) { return kind == OperationKind::CashIn ? "შემოსავალი" : "ხარჯები"; }
};

struct CashReceipt : ExpenseReceipt
{
    QString cashier;
    QString personName; ///< who brought the cash or received it
    QString personalNumber;
    bool cashIn = false;
};

struct SalaryReceipts
{
    QString registrationNumber;
    QString receiptNumber;
    QString netPay;
    QString incomeTax;
    QString dateTime;
};

struct IncomeCalculation
{
    IncomeRecords records;
    QString period;
    QString purchasesTotal;
    QString salesTotal;
    QString income;
};

struct MonthlyReport
{
    PeriodSums sums;
    QString month;
    QString year;
    QString date;
};

struct AnnexReport
{
    AnnexFigures figures;
    QString date;
    QString telephone;
};

inline QString blanks(int count)
{
    return {count, ' '};
}

inline QString underscores(int count)
{
    return {count, '_'};
}

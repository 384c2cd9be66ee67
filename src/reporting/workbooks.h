#pragma once

#include "printing/documents.h"
#include "reporting/collected_operations.h"

/// A workbook that has been built, and the name that it gets if it is kept. Nothing is there until `save`.
struct Workbook
{
    QString path;
    Result<QByteArray> content;

    /// Replaces the file as a whole or not at all.
    bool save() const;
};

Workbook operationsWorkbook(const CollectedOperations &collected);
Workbook monthlyWorkbook(const AppState &state, const MonthlyReport &report);
/// `quarter` is its Roman numeral.
Workbook annexWorkbook(const AppState &state, const AnnexReport &report, const QString &quarter);

/// FOLDER/PREFIXddMMyyyySUFFIX.xlsx in the working directory, with "_" for what a file name cannot hold.
QString workbookPath(const QString &folder, const QString &prefix, const QString &suffix = {});

#pragma once

class QString;
class QWidget;
struct Workbook;

inline constexpr char fileSaved[] = "ფაილის შენახვა წარმატებით დასრულდა";
inline constexpr char fileNotSaved[] = "ფაილის შენახვა ვერ მოხერხდა";

/// What the save button of a report's dialog does: saves, says how it went, and offers Open only for a saved file.
void keepWorkbook(QWidget *dialog, const Workbook &workbook, QWidget *openButton);

void openWorkbook(const QString &path);

#pragma once

#include "core/ledger.h"

#include <QVector>

#include <optional>

/// The content of the regulator's two forms, once for paper and workbook, so that the two cannot disagree.
namespace regulator_form {

/// A numbered row. A row without a second amount has it empty.
struct Item
{
    QString name;
    double amount;
    std::optional<double> other;
};

struct Section
{
    QString title;
    QVector<Item> items;
};

inline constexpr char monthlyTitle[] = "ვალუტის გადამცვლელი პუნქტის ყოველთვიური ანგარიშგება";
inline constexpr char annexTitle[] = "ვალუტის გადამცვლელი პუნქტის ანგარიშგება";
inline constexpr char annexMark[] = "დანართი №2";
inline constexpr char signature[] = "ანგარიშისათვის პასუხისმგებელი პირის ხელმოწერა";

QVector<Section> monthlySections(const PeriodSums &sums);

/// `footnoteMark` ends the title of section 4; paper and workbook count their footnotes differently.
QVector<Section> annexSections(const AnnexFigures &figures, const QString &footnoteMark);

/// "2.4" for the indexes 1 and 3.
QString itemNumber(int section, int item);

} // namespace regulator_form

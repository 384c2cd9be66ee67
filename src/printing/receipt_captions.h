#pragma once

/// The captions that the cash, expense and salary receipts share. A4 and thermal paper word some of them differently.
namespace caption {

inline constexpr char pointLedger[] = "ვალუტის გადამცვლელი პუნქტის აღრიცხვა";
inline constexpr char boothLedger[] = "ვალუტის გადამცვლელი ჯიხურის აღრიცხვა";
inline constexpr char licence[] = "ვალუტის გადაცვლის ობიექტი, ლიცენზია №:";
inline constexpr char signature[] = "გადამცვლელი ობიექტის პასუხისმგებელი მუშაკის ხელმოწერა: ";

namespace a4 {
inline constexpr char title[] = "ვალუტის ყიდვა-გაყიდვის პუნქტის გაცემული/მიღებული (ხარჯების) ქვითარი";
inline constexpr char stub[] = "ვალუტის გაცემული / მიღებული ქვითრის ყუა №:";
inline constexpr char purpose[] = "დანიშნულება:";
inline constexpr char currency[] = "გაცემული / მიღებული ვალუტის დასახელება:";
} // namespace a4

namespace thermal {
inline constexpr char cashTitle[] = "ვალუტის ყიდვა გაყიდვის პუნქტის გაცემული/მიღებული ხარჯების ქვითარი";
inline constexpr char expenseTitle[] = "ვალუდის ყიდვა გაყიდვის პუნქტის გაცემული/მიღებული ხარჯების ქვითარი";
inline constexpr char stub[] = "ვალუტის გაცემული/მიღებული ქვითრის ყუა №:";
inline constexpr char purpose[] = "დანიშნულება: ";
inline constexpr char currency[] = "გაცემული/მიღებული ვალუტის დასახელება: ";
} // namespace thermal

} // namespace caption

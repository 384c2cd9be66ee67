#include "printing/printers.h"

namespace {

constexpr char issuedBy[] = "პირადობის დამადასტ. დოკუმენტის გამცემი ორგანო და გაცემის თარიღი";

} // namespace

void PrintA4::printExchangeReceipt(const ExchangeReceipt &receipt)
{
    print({a4Sheet}, [&](Page &page) {
        page.pen(2);
        drawExchangeReceipt(page.origin(130, 170), receipt);
        if (!receipt.singleCopy) {
            drawExchangeReceipt(page.origin(1090, 170), receipt);
            page.origin(0, 0).line({1060, 170}, {1060, 1380});
        }
        page.origin(0, 0).cutLine({130, 1400}, {1985, 1400});
    });
}

void PrintA4::drawExchangeReceipt(Page &page, const ExchangeReceipt &receipt)
{
    constexpr int firstLineLength = 30;
    const Identity &customer = receipt.customer;

    page.font(28).frame({0, 0, 894, 1199});
    page.frame({0, 0, 894, 59}, Centre, " " + receipt.headerText);
    page.frame({0, 60, 894, 109}, Centre, " ვალუტის გადამცვლელი პუნქტის დასახელება და მისამართი");
    page.font(32).frame({0, 110, 649, 169}, LeftMiddle, " ვალუტის ყიდვა-გაყიდვის ქვითარი №: ");
    page.frame({650, 110, 894, 169}, Centre, receipt.receiptNumber);

    page.frame({0, 170, 399, 264}, Centre, "საფირმო\nსახელწოდება");
    page.frame({400, 170, 894, 264}, Left, " " + customer.IndividualName.left(firstLineLength));
    page.text({400, 205, 894, 249}, Left, " " + customer.IndividualName.mid(firstLineLength));
    page.frame({0, 265, 399, 314}, Left, " საიდენტიფიკაციო  №: ");
    page.frame({400, 265, 894, 314}, Left, " " + customer.IdentificationNumber);
    page.frame({0, 315, 299, 409}, Centre, "სახელი\nგვარი");
    page.frame({300, 315, 894, 409}, Centre, " " + customer.FamilyName);
    page.frame({0, 410, 299, 459}, Left, " მისამართი");
    page.frame({300, 410, 894, 459}, Left, " " + customer.Adress);
    page.frame({0, 460, 579, 509}, Left, " კლიენტის დამადასტ. დოკუმენტის N");
    page.frame({580, 460, 894, 509}, Left, " " + customer.DocumentID);
    page.frame({0, 510, 579, 559}, Left, " პირადი N");
    page.frame({580, 510, 894, 559}, Left, " " + customer.PersonIdNumber);
    page.font(25).frame({0, 560, 894, 609}, Centre, issuedBy);
    page.font(32).frame({0, 610, 894, 659}, Centre, " " + customer.Official);

    page.frame({0, 660, 479, 754}, Centre, "შემოსული ვალუტის\nდასახელება");
    page.frame({580, 660, 679, 754}, Centre, " თანხა");
    page.frame({0, 755, 679, 804}, Left, " გადაცვლის კურსი");
    page.frame({0, 805, 479, 899}, Centre, "გასული ვალუტის\nდასახელება");
    page.frame({580, 805, 679, 899}, Centre, "თანხა");
    page.face(Face::Arial).font(32, Bold).frame({480, 660, 579, 754}, Centre, receipt.inCurrency);
    page.font(34, Bold).framedAmount({680, 660, 894, 754}, Centre, receipt.inAmount);
    page.framedAmount({680, 755, 894, 804}, Centre, receipt.rate);
    page.frame({480, 805, 579, 899}, Centre, receipt.outCurrency);
    page.font(32, Bold).framedAmount({680, 805, 894, 899}, Centre, receipt.outAmount);

    page.face(Face::Sylfaen).font(32).frame({0, 930, 679, 979}, Left, " ოპერაციის განხორციელების თარიღი");
    page.frame({680, 930, 894, 979}, Centre, receipt.date);
    page.frame({0, 980, 679, 1029}, Left, " ოპერაციის განხორციელების დრო");
    page.frame({680, 980, 894, 1029}, Centre, receipt.time);
    page.frame({0, 1060, 579, 1129}, Centre, " კლიენტის ხელმოწერა");
    page.frame({580, 1060, 894, 1129});
    page.font(26).frame({0, 1130, 579, 1199}, Centre, " ოპერაციის შემსრულებლის ხელმოწერა");
    page.frame({580, 1130, 894, 1199});

    if (!receipt.reprintDate.isEmpty())
        page.mark({0, -30}, receipt.reprintDate).mark({740, -30}, duplicateWord);
}

void PrintTermuli::printExchangeReceipt(const ExchangeReceipt &receipt)
{
    const int copies = receipt.reprintDate.isEmpty() ? 2 : 1;
    print({{800, 1550}, copies}, [&](Page &page) { drawExchangeReceipt(page.pen(3).font(22), receipt); });
}

void PrintTermuli::drawExchangeReceipt(Page &page, const ExchangeReceipt &receipt)
{
    const Identity &customer = receipt.customer;

    if (!receipt.reprintDate.isEmpty())
        page.text({35, 0, 434, 39}, LeftMiddle, "  " + receipt.reprintDate + "- " + duplicateWord);
    page.frame({35, 55, 674, 99}, Centre, " " + receipt.headerText);
    page.frame({35, 101, 674, 145}, Centre, "ვალუტის გადამცვლელი პუნქტის დასახელება და მისამართი");
    page.bold().frame({35, 147, 544, 191}, LeftMiddle, "  ვალუტის ყიდვა-გაყიდვის ქვითარი №:");
    page.frame({547, 146, 674, 190}, Centre, receipt.receiptNumber);

    page.normal().frame({35, 192, 284, 281}, Centre, "საფირმო \n სახელწოდება");
    page.frame({286, 192, 673, 281}, LeftWrapped, " " + customer.IndividualName);
    page.frame({35, 280, 284, 324}, LeftMiddle, "  საიდენტიფიკაციო №:");
    page.frame({286, 280, 673, 324}, LeftMiddle, " " + customer.IdentificationNumber);
    page.frame({35, 324, 214, 413}, Centre, "სახელი \n გვარი");
    page.frame({215, 324, 674, 413}, Centre, " " + customer.FamilyName);
    page.frame({35, 413, 214, 457}, LeftMiddle, "  მისამართი:");
    page.frame({215, 413, 674, 457}, LeftMiddle, " " + customer.Adress);
    page.frame({35, 457, 434, 501}, LeftMiddle, "  კლიენტის დამადასტ. დოკუმენტის №:");
    page.frame({435, 457, 674, 501}, LeftMiddle, " " + customer.DocumentID);
    page.frame({35, 502, 434, 546}, LeftMiddle, "  პირადი №:");
    page.frame({435, 502, 674, 546}, LeftMiddle, " " + customer.PersonIdNumber);
    page.font(18).frame({35, 546, 674, 590}, Centre, blanks(1) + issuedBy);
    page.font(22).frame({35, 590, 674, 634}, Centre, customer.Official);

    page.frame({35, 634, 364, 723}, Centre, "შემოსული ვალუტის \n დასახელება");
    page.bold().frame({365, 634, 434, 723}, Centre, receipt.inCurrency);
    page.normal().frame({435, 634, 504, 723}, Centre, "თანხა");
    page.bold().framedAmount({505, 634, 674, 723}, Centre, receipt.inAmount);
    page.normal().frame({35, 724, 504, 768}, LeftMiddle, "  გადაცვლის კურსი:");
    page.bold().framedAmount({505, 724, 674, 768}, Centre, receipt.rate);
    page.normal().frame({35, 768, 364, 857}, Centre, "გასული ვალუტის \n დასახელება");
    page.bold().frame({365, 768, 434, 857}, Centre, receipt.outCurrency);
    page.normal().frame({435, 768, 504, 857}, Centre, "თანხა");
    page.bold().framedAmount({505, 768, 674, 857}, Centre, receipt.outAmount);

    page.normal().frame({35, 858, 674, 877});
    page.frame({35, 877, 504, 921}, LeftMiddle, "  ოპერაციის განხორციელების თარიღი:");
    page.frame({505, 877, 674, 921}, Centre, receipt.date);
    page.frame({35, 921, 504, 965}, LeftMiddle, "  ოპერაციის განხორციელების დრო:");
    page.frame({505, 921, 674, 965}, Centre, receipt.time);
    page.frame({35, 965, 674, 984});
    page.frame({35, 984, 434, 1038}, Centre, "კლიენტის ხელმოწერა");
    page.frame({435, 984, 674, 1038});
    page.font(18).frame({35, 1038, 434, 1092}, Centre, "ოპერაციის შემსრულებლის ხელმოწერა");
    page.frame({435, 1038, 674, 1092});
}

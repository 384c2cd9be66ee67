#include "core/operation_title.h"
#include "reporting/search_screen.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/printout.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QDateEdit>
#include <QLabel>

using namespace currency;

namespace {

// The bank's man shares his personal number with an earlier customer, and the rates have changed since.
struct BoothWithHistory : Booth
{
    BoothWithHistory()
    {
        const int person = addCustomer({"", "", "გია ო'ბრაიენი", "გორი", "A1", "0101", "იუსტიცია"});
        const int bank = addCustomer({"ბანკი", "", "გიორგი", "ვაკე", "B2", "0101", ""});
        setRates(USD, 2.6, 2.65);
        addOperation("2024-03-01T09:00:00.000", OperationKind::CashIn, {{EUR, 1000000}},
                     {0, ExpenseKind::None, "შემოდინება - სესხი 1/2 / ხელშ. 7 / ნინო / დავითი / 0303"});
        addOperation("2024-03-02T12:05:09.000", OperationKind::PersonExchange, {{USD, 100}, {GEL, -260}}, {person});
        addOperation("2024-03-10T00:00:00.000", OperationKind::InstitutionExchange, {{GEL, 5300}, {USD, -2000}},
                     {bank});
        setRates(USD, 2.7, 2.8);
        addOperation("2024-03-15T09:00:00.000", OperationKind::Expense, {{GEL, -20.5}},
                     {0, ExpenseKind::Rent, "ხარჯები - იჯარის ქირა"});
        addOperation("2024-03-15T09:30:00.000", OperationKind::InstitutionExchange, {{USD, 700}, {GEL, -1890}}, {bank});
        const int other = addCustomer({"", "", "ეკა", "ბათუმი", "C3", "0404", ""});
        addOperation("2024-03-05T11:00:00.000", OperationKind::PersonExchange, {{GEL, 560}, {USD, -200}}, {other});
        addOperation("2024-03-05T12:00:00.000", OperationKind::CashOut, {{GEL, -40}},
                     {0, ExpenseKind::None, "გადინება - ბანკში / ნინო / ეკა / 0404"});
        restart();
    }
};

struct Desk
{
    BoothWithHistory booth;
    Dialogs dialogs;
    Information screen;
    User user{screen};

    QString search(const QString &criterion, const QString &value) const
    {
        user.click(criterion);
        user.click("FillButton");
        if (criterion == "RadioDate")
            user.find<QDateEdit>("SearchDateLine")->setDate(QDate::fromString(value, Qt::ISODate));
        else if (criterion == "RadioValutaUid")
            user.choose("ValutaName", value);
        else
            user.type("SearchLine", value);
        user.click("SearchButton");
        return user.items("listWidget").join(' ');
    }

    Printout duplicate(const QString &receiptNumber) const
    {
        search("RadioOrderN", receiptNumber);
        user.choose("listWidget", receiptNumber);
        user.click("OrderDoubleButton");
        return Printout::take();
    }

    QString figures() const
    {
        QStringList texts;
        for (const char *name : {"OperationTypeTitle", "ExchangeAbleLine", "ExchangeAblePrice", "ExchangedLine",
                                 "ExchangedPrice", "CourseLine"})
            texts << user.text(name);
        return texts.join('|');
    }
};

} // namespace

class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    void theListsOfTheDayShowTheirOperations()
    {
        Desk desk;
        const User &user = desk.user;
        QCOMPARE(user.items("listWidget"), QStringList({"4", "5"}));
        QVERIFY(!user.sees("OrderDoubleButton"));
        user.choose("XarjebiList", "4");
        QCOMPARE(desk.figures(), "ხარჯები|||GEL|-20.5|1.0000");
        QVERIFY(user.sees("label_6") && !user.sees("label_7"));
        user.photograph("search_expense");
        user.choose("BankList", "5");
        QCOMPARE(desk.figures(), "ყიდვა|USD|700|GEL|-1890|2.7000");
        user.choose("BankTitleList", "ბანკი 0101");
        QCOMPARE(user.items("LastBankOperationDateTime"), QStringList("15.03.2024 09:30:00"));
        user.photograph("search_day");

        desk.search("RadioOrderN", "1");
        QVERIFY(!user.sees("OrderDoubleButton") && !user.sees("BankList"));
        user.choose("listWidget", "1");
        QCOMPARE(desk.figures(), "შემოსავალი|EUR|1000000|||0.0000");
        user.photograph("search_found");
        user.click("AllOperationButton");
        user.choose("listWidget", "4");
        QCOMPARE(user.text("FamilyNameLine"), "ხარჯები - იჯარის ქირა");
    }

    void eachCriterionFindsItsOperations()
    {
        Desk desk;
        const std::tuple<const char *, const char *, const char *> cases[] = {
            {"RadioFamyleName", "გია ო'ბრაიენი", "2"},
            {"RadioDate", "2024-03-10", "3 5"},
            {"RadioDocumentID", "B2", "3 5"},
            {"RadioPersonalID", "0101", "2 3 5"},
            {"RadioMinimumPrice", "100", "2 4 7"},
            {"RadioMaximumPrice", "1890", "1 3 5"},
            {"RadioOrderN", "4", "4"},
            {"RadioValutaUid", "USD", "2 3 5 6"},
            {"RadioValutaUid", "EUR", "1"},
            {"RadioFamyleName", "%", ""},
            {"RadioPersonalID", "' or '1'='1", ""},
            {"RadioOrderN", "1 or 1", ""},
        };
        for (const auto &[criterion, value, found] : cases) {
            QCOMPARE(desk.search(criterion, value), found);
            QCOMPARE(desk.dialogs.takeBoxes().join(""), *found ? "" : "ყურადღება: ინფორმაცია არ მოიძებნა");
        }
    }

    void theKindLabelShowsWhatTheBoothDidAndTheRateItApplied()
    {
        Desk desk;
        const char *const red = "background : red; color: #FFF";
        const char *const green = "background: green; color: #FFF";
        const char *const blue = "background: blue; color: #FFF";
        const std::tuple<const char *, const char *, const char *, const char *> cases[] = {
            {"1", "შემოსავალი", green, "0.0000"}, {"2", "ყიდვა", green, "2.6000"},  {"3", "გაყიდვა", blue, "2.65"},
            {"4", "ხარჯები", red, "1.0000"},      {"6", "გაყიდვა", blue, "2.8000"}, {"7", "გადინება", red, "1.0000"},
        };
        for (const auto &[receiptNumber, kind, styleSheet, rate] : cases) {
            desk.search("RadioOrderN", receiptNumber);
            desk.user.choose("listWidget", receiptNumber);
            const auto *label = desk.user.find<QLabel>("OperationTypeTitle");
            QCOMPARE(QStringList({label->text(), label->styleSheet(), desk.user.text("CourseLine")}),
                     QStringList({kind, styleSheet, rate}));
        }
    }

    void aFailedSearchIsNotTakenForAnEmptyOne()
    {
        Desk desk;
        desk.booth.sql("drop table OldUser");
        QCOMPARE(desk.search("RadioOrderN", "2"), "");
        QVERIFY(desk.dialogs.takeBoxes().value(0).startsWith("შეცდომა: no such table"));

        desk.booth.loseDatabase();
        QCOMPARE(desk.search("RadioOrderN", "2"), "");
        QVERIFY(desk.dialogs.takeBoxes().value(0).startsWith("შეცდომა: unable to open"));
    }

    void aDuplicateHasTheCustomerAmountsAndRateOfItsOwnOperation()
    {
        Desk desk;
        Printout printout = desk.duplicate("3");
        printout.photograph("duplicate_institution");
        QCOMPARE(printout.at(130, 100, 2100, 150), "15/03/2024 დუბლიკატი");
        QCOMPARE(printout.at(530, 340, 1024, 579), "ბანკი გიორგი");
        QCOMPARE(printout.at(810, 830, 1024, 1199), "5300 2.65 2000 10/03/2024 00:00:00");

        desk.booth.set(setting::printerType, setting::thermalPrinter);
        printout = desk.duplicate("2");
        QCOMPARE(printout.pages, 1);
        QCOMPARE(printout.at(505, 634, 674, 965), "100 2.6000 260 02/03/2024 12:05:09");

        printout = desk.duplicate("1");
        printout.photograph("duplicate_cash_in");
        QCOMPARE(printout.at(850, 260, 1649, 299), "შემოდინება - სესხი 1/2 / ხელშ. 7");
        QCOMPARE(printout.at(850, 310, 1649, 349), "ნინო");
        QCOMPARE(printout.at(1370, 450, 1649, 494), "1000000");
        // Written otherwise than this desk writes one, a cash-in with a second cash row still prints its first.
        const int twoRows = desk.booth.addOperation("2024-03-04T10:00:00.000", OperationKind::CashIn,
                                                    {{USD, 300}, {GEL, -5}}, {0, ExpenseKind::None, "შემოდინება - "});
        printout = desk.duplicate(QString::number(twoRows));
        printout.photograph("duplicate_cash_in_two_rows");
        QCOMPARE(printout.at(850, 450, 1109, 494) + ' ' + printout.at(1370, 450, 1649, 494), "USD 300");

        printout = desk.duplicate("7");
        QCOMPARE(printout.at(850, 260, 1649, 299), "გადინება - ბანკში");
        QVERIFY(printout.text().contains("მიმღების სახელი და გვარი: ეკა"));
        QCOMPARE(printout.at(1370, 450, 1649, 494), "40");

        printout = desk.duplicate("4");
        printout.photograph("duplicate_expense");
        QCOMPARE(printout.at(850, 50, 1649, 89), "დუბლიკატი 15/03/2024");
        QCOMPARE(printout.at(1370, 350, 1649, 394), "20.5");
    }

    void aTitleIsCutAtItsLastThreeSeparators()
    {
        const std::pair<const char *, const char *> cases[] = {
            {"a/b / c / d/e / f", "a/b | c | d/e | f"},
            {"a /  / c / ", "a |  | c | "},
            {"a/b / c", "a|b | c|"},
            {"a/b/c/d/e", "a|b|c|d/e"},
            {"a - ", "a - |||"},
        };
        for (const auto &[title, pieces] : cases) {
            const CashDetails split = CashDetails::split(title);
            QCOMPARE(QStringList({split.purpose, split.cashier, split.personName, split.personalNumber}).join('|'),
                     pieces);
        }
    }
};

TARVEX_TEST_MAIN(SearchTest)
#include "search_test.moc"

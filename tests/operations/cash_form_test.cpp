#include "core/clock.h"
#include "operations/cash_form.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/printout.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QCheckBox>
#include <QSignalSpy>

namespace {

// The two amounts add up to a double just below 1000.30.
struct StockedBooth : Booth
{
    StockedBooth()
    {
        addOperation("2024-03-01T09:00:00.000", OperationKind::CashIn, {{currency::GEL, 1000.2}});
        addOperation("2024-03-15T09:00:00.000", OperationKind::CashIn, {{currency::GEL, 0.1}});
        restart();
    }
};

struct Desk
{
    StockedBooth booth;
    Dialogs dialogs;
    INPUT_OUTPUT form;
    QSignalSpy left{&form, &INPUT_OUTPUT::CLICKED};
    User user{form};

    Desk() { user.type("lineEdit_3", Booth::expensePassword); }

    void fillDetails() const
    {
        user.type("lnReason", " საბრუნავი   თანხა");
        user.type("lngamcemi", "ნინო");
        user.type("lnmimghebi", "დავითი");
        user.type("lnpiradin", "0101");
    }

    QString recorded() const
    {
        return booth
            .sql("select OperationType, OrderN, ExpensesUID, Operations.ValutaUID, ExchangeRateUID, Reason, "
                 "Cash.ValutaUID, Amount from Operations, Cash where OperationsUID = Operations.UID and OrderN > 2")
            .join('\n');
    }
};

} // namespace

class CashFormTest : public QObject
{
    Q_OBJECT

    static bool opensWith(const QString &password)
    {
        INPUT_OUTPUT form;
        const User user(form);
        user.type("lineEdit_3", password);
        if (!user.sees("groupBox"))
            user.type("lineEdit_3", "");
        return user.sees("groupBox");
    }

private slots:
    void aCashInWithACommaIsRecordedAsTyped()
    {
        Desk desk;
        const User &user = desk.user;
        user.click("shemodineba");
        user.choose("ComboValuta", "USD");
        user.type("PriceLine", "250000,5");
        QVERIFY(!user.sees("SaveOperation"));
        desk.fillDetails();
        user.photograph("cash_in");
        user.click("SaveOperation");

        QCOMPARE(desk.left.size(), 1);
        QCOMPARE(desk.recorded(), "3|3|0|4|4|შემოდინება - საბრუნავი თანხა / ნინო / დავითი / 0101|4|250000.5");
        QCOMPARE(appState->amounts[currency::USD].inputamount, 250000.5);
        const Printout receipt = Printout::take();
        receipt.photograph("cash_in_receipt");
        QCOMPARE(receipt.at(1060, 285, 1899, 504), "შემოდინება - საბრუნავი თანხა ნინო დავითი 0101 USD თანხა: 250000.5");
    }

    void aCashOutMayTakeTheBalanceAndNoCentMore()
    {
        Desk desk;
        const User &user = desk.user;
        desk.fillDetails();
        for (const char *nothing : {"0", ".", "0.00"}) {
            user.type("PriceLine", nothing);
            QVERIFY2(!user.sees("SaveOperation"), nothing);
        }
        user.type("PriceLine", "1000.31");
        QCOMPARE(desk.dialogs.takeBoxes(), QStringList("ყურადღება: სალაროში არ არის საკმარისი თანხა!!!"));
        QCOMPARE(user.text("PriceLine") + user.text("lnReason") + user.text("lnpiradin"), "0101");
        QCOMPARE(user.text("OperationName"), "გადინება - ");

        desk.fillDetails();
        user.type("PriceLine", "1000.30");
        user.click("SaveOperation");
        QCOMPARE(desk.recorded(), "2|3|0|2|2|გადინება - საბრუნავი თანხა / ნინო / დავითი / 0101|2|-1000.3");
        QVERIFY(Printout::take().text().contains("მიმღების სახელი და გვარი:"));
    }

    void eachKindShowsItsFieldsAfresh()
    {
        Desk desk;
        const User &user = desk.user;
        const auto styles = [&] {
            QStringList boxes;
            for (const char *box : {"xarji", "gadineba", "shemodineba"})
                boxes << user.find(box)->styleSheet();
            return boxes;
        };
        const QString designed = "background: green;\ncolor: #FFF;";
        const QString chosen = "QCheckBox {background: red; color : white }";
        const QString lost = "QCheckBox {background: green; color: white}";
        QCOMPARE(styles(), QStringList({"background : green;\ncolor: #FFF;", chosen, designed}));

        desk.fillDetails();
        user.type("PriceLine", "5");
        user.click("gadineba");
        QVERIFY(user.find<QCheckBox>("gadineba")->isChecked());
        QCOMPARE(user.text("PriceLine") + user.text("lnReason") + user.text("lnpiradin"), "");
        QCOMPARE(user.text("OperationName"), "გადინება - ");

        user.choose("ComboValuta", "USD");
        user.click("shemodineba");
        QCOMPARE(styles(), QStringList({"background : green;\ncolor: #FFF;", lost, chosen}));
        QCOMPARE(user.text("ComboValuta") + ' ' + user.text("lblmimghebi"), "USD შემომტანის სახელი და გვარი:");

        user.click("xarji");
        QCOMPARE(styles(), QStringList({chosen, lost, lost}));
        QCOMPARE(user.text("ComboValuta") + ' ' + user.text("OperationName"), "GEL ხარჯები - ხელფასი");
        QVERIFY(!user.canPress("ComboValuta"));

        user.click("gadineba");
        QVERIFY(user.canPress("ComboValuta") && !user.find<QCheckBox>("xarji")->isChecked());
        QCOMPARE(user.text("lblmimghebi"), "მიმღების სახელი და გვარი:");
    }

    void aSalaryIsOneExpenseWithTwoReceipts()
    {
        Desk desk;
        const User &user = desk.user;
        user.choose("ComboValuta", "USD");
        user.click("xarji");
        QVERIFY(!user.canPress("ComboValuta"));
        user.type("PriceLine", "100.05");
        QCOMPARE(user.text("Total_out") + '+' + user.text("Total_out_r"), "80.04+20.01");
        user.photograph("cash_salary");
        user.click("SaveOperation");

        QCOMPARE(desk.recorded(), "1|3|1|2|2|ხარჯები - ხელფასი|2|-100.05");
        QCOMPARE(appState->expenseKeys, QStringList("3"));
        const Printout receipts = Printout::take();
        receipts.photograph("salary_receipts");
        QCOMPARE(receipts.at(1560, 430, 1899, 489) + '+' + receipts.at(1560, 920, 1899, 979), "80.04+20.01");
    }

    void aFailedExpenseCanBeSavedAgainUnderTheSameNumber()
    {
        Desk desk;
        const User &user = desk.user;
        user.click("xarji");
        user.type("PriceLine", "5");
        user.choose("ComboSalary", "იჯარის ქირა");
        QVERIFY(!user.sees("SaveOperation"));
        user.type("PriceLine", "1e2");
        QVERIFY(!user.sees("Total_out"));

        const std::function<void()> faults[] = {
            [&] { desk.booth.failOn("insert on Operations"); },
            [&] { desk.booth.failOn("insert on Cash"); },
            [&] { desk.booth.failCommits(); },
            [&] { Clock::set(Booth::opening.addDays(-1)); },
        };
        for (const auto &inject : faults) {
            inject();
            user.click("SaveOperation");
            QVERIFY(desk.dialogs.takeBoxes().value(0).startsWith("შეცდომა: "));
            QCOMPARE(desk.booth.value("select count(*) from Operations"), "2");
            QCOMPARE(appState->amounts[currency::GEL].OutputAmount, 0.0);
            desk.booth.repair();
        }
        Clock::set(Booth::opening);
        user.click("SaveOperation");
        QCOMPARE(desk.recorded(), "1|3|3|2|2|ხარჯები - იჯარის ქირა|2|-100");
        QCOMPARE(Printout::take().at(1560, 365, 1899, 404), "100");
    }

    void thePasswordGuardsTheFormAndCanBeChanged()
    {
        Desk desk;
        QVERIFY(!opensWith("xarji-7"));
        desk.booth.sql("delete from information where settingname = 'Xarjebi'");
        desk.user.click("SavePassword");
        desk.user.type("ChangePassword", "ახალი");
        desk.user.click("SavePassword");
        QCOMPARE(desk.dialogs.takeBoxes(),
                 QStringList({"Tarvex: პაროლის შეცვლა ვერ მოხერხდა.", "Tarvex: პაროლი წარმატებით შეიცვალა."}));
        desk.booth.restart();
        QVERIFY(opensWith("ახალი") && !opensWith(Booth::expensePassword));

        appState->settings[setting::expensePassword] = "plain";
        QVERIFY(opensWith("plain"));
        appState->settings[setting::expensePassword] = "";
        QVERIFY(!opensWith("x"));
    }
};

TARVEX_TEST_MAIN(CashFormTest)
#include "cash_form_test.moc"

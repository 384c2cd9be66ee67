#include "core/clock.h"
#include "operations/customers.h"
#include "operations/exchange_form.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/http_server.h"
#include "support/printout.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace currency;

namespace {

struct StockedBooth : Booth
{
    StockedBooth()
    {
        setRates(USD, 2.65, 2.7);
        setRates(EUR, 2.9, 3.05);
        addOperation("2024-03-01T09:00:00.000", OperationKind::CashIn, {{GEL, 50000}});
        addOperation("2024-03-01T09:01:00.000", OperationKind::CashIn, {{USD, 20000}});
        const int ana = addCustomer({"", "", "ანა ბერიძე", "გორი", "A77", "0101", "იუსტიცია"});
        addCustomer({"", "", "ლევანი", "", "", "0202", ""});
        addOperation("2024-03-14T10:30:01.000", OperationKind::PersonExchange, {{EUR, 4257.13}, {GEL, -12345.68}},
                     {ana});
        restart();
    }
};

struct Desk
{
    explicit Desk(int lookupTime = nameAnswerTime) : form(lookupTime, nullptr) {}

    StockedBooth booth;
    Dialogs dialogs;
    yidvagayidva form;
    QSignalSpy left{&form, &yidvagayidva::CLICKED};
    User user{form};

    /// Dollars paid out for a typed GEL amount, confirmed.
    void sellDollarsFor(const QString &gel) const
    {
        user.choose("comboBox2", "USD");
        user.click("XurdaCheckbox");
        user.type("PriceLine1", gel);
        user.click("TanxmobaButton");
    }

    void identify() const
    {
        user.type("FamilyName", "ანა");
        for (const char *field : {"Adress", "DocumentID", "PersonIdNumber"})
            user.type(field, "7");
    }
};

/// Hears every event of the program while it lives.
class EventWatch : public QObject
{
public:
    explicit EventWatch(std::function<void(QObject *, QEvent *)> hear) : hear(std::move(hear))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        hear(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> hear;
};

const QStringList noCash("Tarvex: სალაროში არ არის საკმარისი თანხა!!!");
const QStringList lookupFailure("შეცდომა: თქვენი შეყვანილი პარამეტრებით მონაცემები არ არის.");

// The port of the name service is fixed, so each run takes a loopback address of its own.
struct NameService : HttpServer
{
    explicit NameService(const Booth &booth) : HttpServer(address(), 20200)
    {
        booth.set(setting::lookupHost, address());
    }

    static QString address()
    {
        const qint64 pid = QCoreApplication::applicationPid();
        return QString("127.1.%1.%2").arg(pid / 250 % 250).arg(pid % 250 + 1);
    }

    void handle(const QString &number, const std::function<void(QTcpSocket &)> &handler)
    {
        HttpServer::handle("/ExchangeService/TarvexService.svc/GetContactName/personal_n=" + number, handler);
    }

    void serve(const QString &number, const QByteArray &body)
    {
        handle(number, [body](QTcpSocket &socket) { answer(socket, body); });
    }
};

} // namespace

class ExchangeFormTest : public QObject
{
    Q_OBJECT

private slots:
    void aPurchaseIsPricedRecordedAndPrinted()
    {
        Desk desk;
        const User &user = desk.user;
        QCOMPARE(user.text("Qvitari"), "4");
        QVERIFY(!user.sees("PriceLine1") && !user.sees("Complate"));
        user.choose("comboBox1", "USD");
        user.type("PriceLine1", "100,5");
        QCOMPARE(user.text("comboBox2"), "GEL");
        QCOMPARE(user.text("PriceLine1"), "100.5");
        QCOMPARE(user.text("PriceLine2"), "266.33");
        QVERIFY(!user.sees("Complate") && user.canPress("pushButton"));
        user.photograph("exchange_consent");
        user.click("TanxmobaButton");
        user.click("Complate");

        QCOMPARE(desk.left.size(), 1);
        QCOMPARE(desk.booth.value("select * from Operations where UID = 4"), "4|2024-03-15T10:30:00.000|4|4|0|0|3|9|");
        QCOMPARE(desk.booth.sql("select ValutaUID, Amount from Cash where OperationsUID = 4"),
                 QStringList({"4|100.5", "2|-266.33"}));
        QCOMPARE(appState->amounts[GEL].OutputAmount, -266.33);
        const Printout receipt = Printout::take();
        receipt.photograph("exchange_receipt");
        QCOMPARE(receipt.at(810, 830, 1024, 1069), "100.5 2.6500 266.33");
    }

    void switchingTheInputSideKeepsEveryCent()
    {
        Desk desk;
        const User &user = desk.user;
        user.choose("comboBox2", "USD");
        user.type("PriceLine2", "12345.67");
        user.click("XurdaCheckbox");
        QCOMPARE(user.text("PriceLine1") + user.text("PriceLine2"), "");
        user.type("PriceLine1", "1e2");
        QCOMPARE(user.text("PriceLine2"), "37.04");
        QVERIFY(user.sees("XurdaBg"));

        user.click("XurdaCheckbox");
        QCOMPARE(user.text("PriceLine2"), "12345.67");
        QCOMPARE(user.text("PriceLine1"), "33333.31");
        user.click("XurdaCheckbox");
        user.click("TanxmobaButton");
        user.click("Complate");
        QCOMPARE(desk.booth.sql("select ValutaUID, Amount from Cash where OperationsUID = 4"),
                 QStringList({"2|100", "4|-37.04"}));
        QCOMPARE(Printout::take().at(810, 830, 1024, 1069), "100 2.7000 37.04");
    }

    void theThresholdIsAlwaysTheGelSide()
    {
        Desk desk;
        const User &user = desk.user;
        desk.sellDollarsFor("2999.99");
        QVERIFY(user.canPress("Complate") && !user.sees("lblsamiatasi"));

        user.type("PriceLine1", "3000");
        user.click("TanxmobaButton");
        desk.identify();
        QVERIFY(!user.sees("Complate") && user.sees("lblsamiatasi"));
        user.photograph("exchange_threshold");
        user.type("Official", "იუსტიცია");
        QVERIFY(user.canPress("Complate") && !user.sees("lblsamiatasi"));
    }

    void anotherCurrencyIsPricedAndCheckedAgain()
    {
        Desk desk;
        const User &user = desk.user;
        user.choose("comboBox2", "USD");
        user.type("PriceLine2", "1000");
        QVERIFY(user.canPress("Complate"));
        user.choose("comboBox2", "EUR");
        QCOMPARE(user.text("PriceLine1"), "3050.00");
        QVERIFY(!user.sees("Complate"));

        user.type("PriceLine2", "4257.13");
        QCOMPARE(desk.dialogs.takeBoxes(), QStringList());
        user.choose("comboBox2", "GBP");
        QCOMPARE(desk.dialogs.takeBoxes(), noCash);
        QCOMPARE(user.text("comboBox1") + user.text("comboBox2") + user.text("PriceLine2"), "");

        user.choose("comboBox1", "GEL");
        user.choose("comboBox2", "GEL");
        QCOMPARE(desk.dialogs.takeBoxes(), QStringList("შეცდომა: გადასაცვლელი და გადაცვლილი ვალუტა ემთხევა ერთმანეთს"));
    }

    void whatIsNoAmountCannotBeFinished()
    {
        Desk desk;
        const User &user = desk.user;
        const std::pair<const char *, const char *> cases[] = {
            {"USD", "0"}, {"USD", "."}, {"RUB", "100"}, {"RUB", "1e300"}};
        for (const auto &[code, amount] : cases) {
            user.choose("comboBox1", code);
            user.type("PriceLine1", amount);
            QVERIFY2(!user.sees("Complate"), amount);
        }
        user.type("PriceLine1", "-1.234x");
        QCOMPARE(user.text("PriceLine1"), "1.23");
        user.click("ShesworebaButton");

        user.choose("comboBox2", "RUB");
        user.click("XurdaCheckbox");
        user.type("PriceLine1", "5");
        QCOMPARE(desk.dialogs.takeBoxes(), noCash);
    }

    void aRefusedOrFailedExchangeLeavesTheFormAsItWas()
    {
        Desk desk;
        const User &user = desk.user;
        const auto refusal = [&] {
            user.click("Complate");
            return desk.dialogs.takeBoxes().join('\n');
        };
        user.choose("comboBox1", "USD");
        user.type("PriceLine1", "10");

        user.type("FamilyName", "  " + appState->sanctionsList.first().wholeName().toLower());
        QVERIFY(refusal().startsWith("Tarvex: თქვენს წინაშე სავარაუდოდ ტერორისტია"));
        user.type("FamilyName", "ერეკლე");
        Clock::set(Booth::opening.addDays(-1));
        QVERIFY(refusal().startsWith("შეცდომა: 14.03.2024 - თარიღით ოპერაციებს ვერ გაატარებთ."));
        Clock::set(Booth::opening);
        desk.booth.failCommits();
        QVERIFY(refusal().startsWith("შეცდომა: database is locked"));
        QVERIFY(desk.left.isEmpty() && Printout::takeAll().isEmpty());

        desk.booth.repair();
        QCOMPARE(refusal(), "");
        QCOMPARE(desk.booth.sql("select OrderN from Operations where UID > 3"), QStringList("4"));
        QCOMPARE(Printout::take().at(430, 485, 1024, 579), "ერეკლე");
    }

    void aKnownCustomerIsScreenedByTheNameStoredOfThem()
    {
        StockedBooth booth;
        Dialogs dialogs;
        booth.addCustomer({"", "", appState->sanctionsList.first().wholeName(), "", "", "0303", ""});
        booth.restart();
        yidvagayidva form;
        const User user(form);
        user.choose("comboBox1", "USD");
        user.type("PriceLine1", "10");
        user.type("PersonIdNumber", "0303");
        user.click("Complate");
        QVERIFY(dialogs.takeBoxes().join('\n').startsWith("Tarvex: თქვენს წინაშე სავარაუდოდ ტერორისტია"));
        QCOMPARE(booth.value("select count(*) from Operations"), "3");
    }

    void anInstitutionNeedsItsFieldsAndIsOfferedAgain()
    {
        Desk desk;
        const User &user = desk.user;
        user.click("checkBox");
        user.choose("comboBox1", "USD");
        user.type("PriceLine1", "5000.5");
        user.click("TanxmobaButton");
        desk.identify();
        user.click("Complate");
        QCOMPARE(desk.dialogs.takeBoxes(), QStringList("შეცდომა: გთხოვთ შეავსოთ ყველა სავალდებულო ველი"));
        user.type("IndividualName", "ბანკი");
        user.click("Complate");
        QCOMPARE(desk.booth.value("select OperationType from Operations where UID = 4"), "5");
        QCOMPARE(Printout::take().at(1060, 0, 2100, 2970), "");

        yidvagayidva next;
        const User again(next);
        again.click("checkBox");
        again.choose("listWidget", "ბანკი 7");
        QCOMPARE(again.text("IndividualName") + again.text("DocumentID"), "ბანკი7");
        QVERIFY(!again.sees("LastOperation"));
        again.photograph("exchange_institution");
    }

    void aKnownCustomerIsFilledInWithTheLastExchange()
    {
        Desk desk;
        const User &user = desk.user;
        user.type("PersonIdNumber", "01x01");
        user.click("LastOperation");
        QCOMPARE(user.text("Adress"), "გორი");
        QCOMPARE(user.text("OldLastOperationDatebg"), "14:03:2024");
        QCOMPARE(user.text("OldPrice2bg"), "12345.68");
        QVERIFY(user.sees("OldOutTimebg"));
        user.photograph("exchange_known");

        Clock::set(Booth::opening.addSecs(1));
        user.click("LastOperation");
        QVERIFY(!user.sees("OldOutTimebg"));

        user.type("PersonIdNumber", "0202");
        user.click("LastOperation");
        QCOMPARE(user.text("OldOrderbg") + user.text("OldPrice1bg") + user.text("Adress"), "");
    }

    void anUnknownNumberIsLookedUp()
    {
        Desk desk;
        const User &user = desk.user;
        const auto lookUp = [&](const char *number) {
            user.type("PersonIdNumber", number);
            user.click("LastOperation");
        };
        const QStringList failure = lookupFailure;
        lookUp("1");
        QCOMPARE(desk.dialogs.takeBoxes(), failure);

        NameService service(desk.booth);
        service.serve("1", "{\"Name\":\"თამარ გელაშვილი\"}");
        service.serve("3", "{\"Name\":\"\"}");
        QTcpSocket *slow = nullptr;
        service.handle("4", [&](QTcpSocket &socket) { slow = &socket; });
        const QByteArray name = "{\"Name\":\"ანა\"}";
        const QByteArray longest = name + QByteArray(nameAnswerLimit - name.size(), ' ');
        service.serve("6", longest);
        service.serve("7", longest + ' ');
        // Without a length, and far beyond the bound.
        service.handle("8", [](QTcpSocket &socket) {
            socket.write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray("\"გია\"\n").repeated(500000));
            socket.disconnectFromHost();
        });

        lookUp("1");
        QTRY_COMPARE(user.text("FamilyName"), "თამარ გელაშვილი");
        lookUp("2");
        QCOMPARE(desk.dialogs.waitForBoxes(), failure);
        lookUp("3");
        QCOMPARE(desk.dialogs.waitForBoxes(), QStringList("Tarvex: მომხმარებელი არ მოიძებნა."));

        lookUp("6");
        QTRY_COMPARE(user.text("FamilyName"), "ანა");
        for (const char *tooLong : {"7", "8"}) {
            lookUp(tooLong);
            QCOMPARE(desk.dialogs.waitForBoxes(), failure);
            QCOMPARE(user.text("FamilyName"), "ანა");
        }

        lookUp("4");
        QTRY_VERIFY(slow);
        user.type("PersonIdNumber", "5");
        user.type("FamilyName", "შემდეგი");
        HttpServer::answer(*slow, "\"დაგვიანებული\"");
        QTest::qWait(300);
        QCOMPARE(user.text("FamilyName"), "შემდეგი");
    }

    void aLookupWithoutItsWholeAnswerInTimeOrOtherThanOkFails()
    {
        Desk desk(2000);
        NameService service(desk.booth);
        service.handle("1", [](QTcpSocket &socket) { HttpServer::answer(socket, "\"ანა\"", "301 Moved Permanently"); });
        service.handle("2", [](QTcpSocket &socket) { HttpServer::answer(socket, "\"ანა\"", "203 Non-Authoritative"); });
        // The rest of its body comes once the lookup has failed.
        QPointer<QTcpSocket> stalled;
        service.handle("3", [&](QTcpSocket &socket) {
            socket.write("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n\"ან");
            stalled = &socket;
        });
        // Chunks that keep coming, each well within the bound of the answer's size.
        service.handle("4", [](QTcpSocket &socket) {
            socket.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            auto *feed = new QTimer(&socket);
            QObject::connect(feed, &QTimer::timeout, &socket, [&socket] { socket.write("1\r\n \r\n"); });
            feed->start(100);
        });

        const User &user = desk.user;
        user.type("FamilyName", "გვარი");
        for (const char *number : {"1", "2", "3", "4"}) {
            user.type("PersonIdNumber", number);
            user.click("LastOperation");
            QCOMPARE(desk.dialogs.waitForBoxes(), lookupFailure);
            if (stalled)
                std::exchange(stalled, nullptr)->write("ა\"");
            QTest::qWait(300);
            QVERIFY2(desk.dialogs.takeBoxes().isEmpty() && user.text("FamilyName") == "გვარი", number);
        }
    }

    // A flood ends the lookup as a failure as soon as it passes the bounds of the answer, and leaving the form ends
    // a lookup that is still being answered; either way the connection ends with it.
    void aFloodingNameServiceEndsWithTheLookup()
    {
        StockedBooth booth;
        Dialogs dialogs;
        NameService service(booth);
        QPointer<QTcpSocket> answering;
        const auto floods = [&](const QByteArray &head, const QByteArray &piece, int interval = 0) {
            return [&answering, head, piece, interval](QTcpSocket &socket) {
                answering = &socket;
                HttpServer::flood(socket, head, piece, interval);
            };
        };
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        service.handle("1", floods("HTTP/1.1 200 OK\r\n", "X-Flood: " + QByteArray(50, 'a') + "\r\n"));
        service.handle("2", floods(chunked, "1\r\na\r\n"));
        service.handle("3", floods(chunked, "1\r\na\r\n", 10));
        const auto hungUp = [&] { return answering->state() == QAbstractSocket::UnconnectedState; };

        auto form = std::make_unique<yidvagayidva>();
        const User user(*form);
        for (const char *number : {"1", "2", "3"}) {
            user.type("PersonIdNumber", number);
            user.click("LastOperation");
            QTRY_VERIFY(answering);
            if (number == QString("3"))
                form.reset();
            else
                QCOMPARE(dialogs.waitForBoxes(), lookupFailure);
            QTRY_VERIFY2(hungUp(), number);
            answering = nullptr;
        }
        QCOMPARE(dialogs.takeBoxes(), QStringList());
    }

    // The box of a failed lookup runs an event loop of its own, in which the main window may take the form away: the
    // box went with it from the stack, and then the reply and the form while they were still at work.
    void aFormTakenAwayDuringTheBoxOfItsLookupEndsWell()
    {
        const StockedBooth booth;
        NameService service(booth);
        QPointer form = new yidvagayidva;
        QStringList boxes;
        const auto takeAway = [&](QObject *watched, QEvent *event) {
            if (auto *box = qobject_cast<QMessageBox *>(watched); box && event->type() == QEvent::Show) {
                boxes << box->text();
                QTimer::singleShot(0, form.data(), [&form] { form->deleteLater(); });
            }
        };
        EventWatch watch(takeAway);
        const User user(*form);
        user.type("PersonIdNumber", "1");
        user.click("LastOperation");
        QTRY_VERIFY(!form);
        QCOMPARE(boxes, QStringList("თქვენი შეყვანილი პარამეტრებით მონაცემები არ არის."));
    }

    // Whether typed by the cashier or answered by the name service, a name is no name without a letter, however it
    // looks: a field of blank Braille cells looks empty, and a sale of 5,300 GEL finished with them as the name.
    void aNameHoldsLetters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("named");
        const auto row = [](const char *title, const char16_t *name, bool named) {
            QTest::newRow(title) << QString::fromUtf16(name) << named;
        };
        row("blank Braille cells", u"\u2800\u2800", false);
        row("a Hangul filler", u"\u3164", false);
        row("the fillers of Hangul syllables", u"\u115F\u1160\uFFA0", false);
        row("zero-width marks", u"\u200B\u200D\u2060", false);
        row("combining marks alone", u"\u0301\u0308", false);
        row("digits", u"1234", false);
        row("punctuation", u"-.,", false);
        row("Georgian", u"ანა ბერიძე", true);
        row("Latin", u"Anna", true);
        row("with a hyphen", u"ანა-მარია", true);
        row("a letter beyond the basic plane", u"\U00010400", true);
    }

    void aNameHoldsLetters()
    {
        QFETCH(QString, name);
        QFETCH(bool, named);
        Desk desk;
        const User &user = desk.user;
        desk.sellDollarsFor("5300");
        desk.identify();
        user.type("Official", "იუსტიცია");
        QVERIFY(user.canPress("Complate"));

        user.paste("FamilyName", name);
        QCOMPARE(user.text("FamilyName"), name);
        QCOMPARE(user.sees("Complate"), named);
        QCOMPARE(user.sees("lblsamiatasi"), !named);
        if (QTest::currentDataTag() == QString("blank Braille cells"))
            user.photograph("exchange_no_name");

        NameService service(desk.booth);
        service.serve("1", "{\"Name\":\"" + name.toUtf8() + "\"}");
        user.type("PersonIdNumber", "1");
        user.click("LastOperation");
        if (named) {
            QTRY_COMPARE(user.text("FamilyName"), name);
            QVERIFY(user.canPress("Complate"));
        } else {
            QCOMPARE(desk.dialogs.waitForBoxes(), QStringList("Tarvex: მომხმარებელი არ მოიძებნა."));
            QCOMPARE(user.text("FamilyName"), "");
            QVERIFY(!user.sees("Complate"));
        }
    }

    void whatTheCashierTypesDuringALookupStays()
    {
        Desk desk;
        NameService service(desk.booth);
        QPointer<QTcpSocket> answering;
        service.handle("1", [&](QTcpSocket &socket) {
            // The name in quotes is 11 bytes.
            socket.write("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n");
            answering = &socket;
        });
        const User &user = desk.user;
        const std::pair<const char *, QString> edits[] = {{"FamilyName", "თამარი"}, {"PersonIdNumber", "12"}};
        for (const auto &[field, text] : edits) {
            user.type("FamilyName", "გვარი");
            user.type("PersonIdNumber", "1");
            user.click("LastOperation");
            QTRY_VERIFY(answering);
            user.type(field, text);
            std::exchange(answering, nullptr)->write("\"ანა\"");
            QTest::qWait(300);
            QCOMPARE(user.text("FamilyName"), field == QString("FamilyName") ? text : "გვარი");
            QCOMPARE(desk.dialogs.takeBoxes(), QStringList());
        }
    }
};

TARVEX_TEST_MAIN(ExchangeFormTest)
#include "exchange_form_test.moc"

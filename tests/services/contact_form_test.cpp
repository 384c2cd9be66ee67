#include "services/contact_form.h"
#include "support/booth.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/mail_server.h"
#include "support/test_main.h"
#include "support/user.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpServer>

class ContactFormTest : public QObject
{
    Q_OBJECT

    static inline QString log;
    const QStringList sentBox = {"Tarvex: შეტყობინება გაიგზავნა"};
    const QStringList failedBox = {"Tarvex: შეტყობინების გაგზავნა ვერ მოხერხდა"};

    static void setSupportAccount(const Booth &booth, int port)
    {
        booth.set(setting::supportServer, MailServer::host);
        booth.set(setting::supportPort, QString::number(port));
        booth.set(setting::supportAccount, MailServer::account);
        booth.set(setting::supportPassword, MailServer::password);
        booth.set(setting::supportMailbox, "support@maker.example");
    }

    static void fillIn(const User &user)
    {
        user.type("lnEmail", "nino@booth.example");
        user.type("lnMobile", " ");
        user.choose("cmbSubject", "სხვა");
        user.type("txtText", "გამარჯობა");
    }

    static QByteArray noise(int size)
    {
        QByteArray bytes(size, '\0');
        std::generate(bytes.begin(), bytes.end(), QRandomGenerator(size));
        return bytes;
    }

    static QStringList redFields(const QWidget &form)
    {
        QStringList names;
        for (const QWidget *field : form.findChildren<QWidget *>()) {
            if (field->styleSheet().contains("solid red"))
                names << field->objectName();
        }
        names.sort();
        return names;
    }

private slots:
    void aMessageWithFiveMillionBytesArrivesByteForByte()
    {
        Booth booth;
        const MailServer server;
        setSupportAccount(booth, server.port());
        booth.set(setting::email, "<nino@booth.example>");
        booth.restart();
        const QByteArrayList contents = {noise(4'999'000), noise(1000)};
        writeFile("ბაზის ასლი.sqlite", contents[0]);
        writeFile("ეკრანი.png", contents[1]);

        Dialogs dialogs;
        Contact form;
        const User user(form);
        QVERIFY(!user.canPress("lnEmail"));
        user.type("lnMobile", "<i>599</i>");
        user.choose("cmbSubject", "ხარვეზის გასწორება");
        user.type("txtText", "ქვითარი \"არ\" იბეჭდება\n.\n1 < 2 & 3");
        dialogs.chooseFiles({booth.path("ბაზის ასლი.sqlite"), booth.path("ეკრანი.png")});
        user.click("pushButton");
        QCOMPARE(user.text("lnFileName"), "\"ბაზის ასლი.sqlite\" \"ეკრანი.png\" ");
        user.photograph("contact");
        user.click("btnSend");
        QVERIFY(!user.canPress("btnSend"));
        QCOMPARE(dialogs.waitForBoxes(), sentBox);
        QVERIFY(user.canPress("btnSend"));

        const ReceivedMail mail = server.received().value(0);
        QCOMPARE(mail.sender, MailServer::account);
        QCOMPARE(mail.recipients, QStringList("support@maker.example"));
        QCOMPARE(mail.subject, "Tarvex");
        QCOMPARE(mail.html, "<b>დასახელება: </b>შპს ოქროს ლარი<br><b>ს/კ: </b>0412-2071<br>"
                            "<b>ტელეფონი: </b>&lt;i&gt;599&lt;/i&gt;<br>"
                            "<b>E-Mail: </b>&lt;nino@booth.example&gt;<br><br>"
                            "<b>სათაური: </b>ხარვეზის გასწორება<br><br>"
                            "<b>წერილი: </b><br>ქვითარი &quot;არ&quot; იბეჭდება\n.\n1 &lt; 2 &amp; 3");
        QCOMPARE(mail.attachmentNames, QStringList({"ბაზის ასლი.sqlite", "ეკრანი.png"}));
        QVERIFY(mail.attachments == contents);
    }

    void closingTheFormDoesNotStopTheMail()
    {
        const Booth booth;
        const MailServer server;
        setSupportAccount(booth, server.port());
        Dialogs dialogs;
        dialogs.whenShown("Contact", [](QDialog &form) {
            fillIn(User(form));
            User(form).click("btnSend");
            User(form).click("btnLogOut");
        });
        Contact().exec();
        QTRY_COMPARE(server.received().size(), 1);
    }

    void everyFailureEndsInItsBoxAndLogsNoPassword()
    {
        const Booth booth;
        const MailServer server;
        Dialogs dialogs;
        Contact form;
        const User user(form);
        fillIn(user);
        const auto before = qInstallMessageHandler([](QtMsgType, auto &, const QString &line) { log += line; });
        const auto restore = qScopeGuard([&] { qInstallMessageHandler(before); });
        const auto boxesOfASend = [&](int count) {
            user.click("btnSend");
            return dialogs.waitForBoxes(count);
        };

        setSupportAccount(booth, server.port());
        booth.set(setting::supportPassword, "not-the-one");
        const QStringList boxes = boxesOfASend(2);
        QVERIFY(boxes.value(0).startsWith("Tarvex SMTP client: Unexpected reply from SMTP server:\n\n535 "));
        QCOMPARE(boxes.mid(1), failedBox);

        setSupportAccount(booth, 1);
        QCOMPARE(boxesOfASend(1), failedBox);

        setSupportAccount(booth, server.port());
        QCOMPARE(boxesOfASend(1), sentBox);
        server.certificate.distrust();
        QCOMPARE(boxesOfASend(1), failedBox);
        QVERIFY(user.canPress("btnSend"));
        QCOMPARE(server.received().size(), 1);

        QVERIFY(log.contains("Server response"));
        for (const QByteArray password : {"not-the-one", MailServer::password})
            QVERIFY(!log.contains(password) && !log.contains(password.toBase64()));
    }

    void anEmptySupportSettingFailsWithoutAConnection()
    {
        const Booth booth;
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        Dialogs dialogs;
        Contact form;
        const User user(form);
        fillIn(user);
        for (const char *key : {setting::supportServer, setting::supportPort, setting::supportAccount,
                                setting::supportPassword, setting::supportMailbox}) {
            setSupportAccount(booth, server.serverPort());
            booth.set(key, "");
            user.click("btnSend");
            QCOMPARE(dialogs.takeBoxes(), failedBox);
        }
        QVERIFY(!server.hasPendingConnections());
    }

    void missingFieldsAreRedUntilTheyAreFilled()
    {
        const Booth booth;
        booth.set(setting::licenseNumber, "");
        Dialogs dialogs;
        Contact form;
        const User user(form);
        user.click("btnSend");
        QCOMPARE(dialogs.takeBoxes(), QStringList("Tarvex: თქვენ არ გაქვთ შევსებული მონაცემები"));
        QCOMPARE(redFields(form), QStringList({"cmbSubject", "lnEmail", "lnMobile", "lnSk", "txtText"}));
        QCOMPARE(form.focusWidget(), user.find("cmbSubject"));
        user.photograph("contact_missing");

        fillIn(user);
        QCOMPARE(redFields(form), QStringList("lnSk"));
    }

    void aListedWordOrTooManyBytesDropTheAttachments()
    {
        const Booth booth;
        const MailServer server;
        setSupportAccount(booth, server.port());
        writeFile("small", "x");
        writeFile("large", QByteArray(5'000'000, 'x'));
        Dialogs dialogs;
        Contact form;
        const User user(form);
        fillIn(user);
        const auto choose = [&](const QStringList &paths) {
            dialogs.chooseFiles(paths);
            user.click("pushButton");
        };

        choose({booth.path("small")});
        QCOMPARE(user.text("lnFileName"), "\"small\" ");
        dialogs.whenShown("QFileDialog", [](QDialog &) {}); // cancelled
        user.click("pushButton");
        QCOMPARE(user.text("lnFileName"), "");

        choose({booth.path("small"), booth.path("large")});
        QCOMPARE(dialogs.takeBoxes(), QStringList("Orlo: არჩეული ფაილების ზომამ გადააჭარბა 5MB-ს."));
        QCOMPARE(user.text("lnFileName"), "");

        choose({booth.path("small")});
        user.type("txtText", "ყოველთვიური ანგარიში");
        user.click("btnSend");
        QCOMPARE(dialogs.takeBoxes(), QStringList("Tarvex: თქვენი შეტყობინება შეიცავს ცენზურას!"));
        QCOMPARE(user.text("lnFileName"), "");

        user.type("txtText", "TVIURI");
        user.click("btnSend");
        QCOMPARE(dialogs.waitForBoxes(), sentBox);
        QCOMPARE(server.received().value(0).attachmentNames, QStringList());
    }
};

TARVEX_TEST_MAIN(ContactFormTest)
#include "contact_form_test.moc"

#include "services/smtp_client.h"
#include "support/dialogs.h"
#include "support/files.h"
#include "support/mail_server.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTcpServer>

namespace {

const QStringList sent = {"Message sent"};
const QStringList failed = {"Failed to send message"};

/// Gives one of its replies as the greeting, and the next for each command or message. Then it stays silent.
/// A "|" in a reply is a pause, and a "!" at its end hangs up. A program of this machine, as the mail server is, so
/// that the client meets the same server on every platform.
class ScriptedServer
{
public:
    ScriptedServer(const Certificate &certificate, const QByteArrayList &replies)
        : m_process(PYTHON_PROGRAM, {SUPPORT_FOLDER "/scripted_server.py", certificate.path(), certificate.keyPath(),
                                     writeReplies(replies), m_folder.filePath("heard")})
    {
        m_port = m_process.readLine().trimmed().toUShort();
        if (m_port == 0)
            qFatal("The scripted server does not start");
    }

    quint16 serverPort() const { return m_port; }
    QByteArray heard() const { return readFile(m_folder.filePath("heard")); }
    bool interrupted() const { return QFile::exists(m_folder.filePath("heard.interrupted")); }

private:
    QString writeReplies(const QByteArrayList &replies) const
    {
        QByteArray lines;
        for (const QByteArray &reply : replies)
            lines += reply.toBase64() + '\n';
        writeFile(m_folder.filePath("replies"), lines);
        return m_folder.filePath("replies");
    }

    QTemporaryDir m_folder;
    HostProcess m_process;
    quint16 m_port = 0;
};

struct Send
{
    int port;
    QString host = MailServer::host;
    QString password = MailServer::password;
    int timeout = smtp::defaultTimeout;
    QString from = MailServer::account;
    QString to = "bank@mail.example";
    QString subject = "ანგარიშგება";
    QString body = {};
    QStringList files = {};

    /// Every status of the client, from the return of `sendMail` until it has deleted itself.
    QStringList statuses() const
    {
        QStringList statuses;
        const QPointer client = new smtp(MailServer::account, password, host, port, timeout);
        client->sendMail(from, to, subject, body, files);
        QObject::connect(client, &smtp::status, [&](const QString &status) { statuses << status; });
        if (!QTest::qWaitFor([&] { return !client; }, 20000))
            qFatal("The client is still there");
        return statuses;
    }
};

} // namespace

class SmtpClientTest : public QObject
{
    Q_OBJECT

    const QByteArrayList upToTheMessage = QByteArrayList{"220 hi\r\n"} + upToTheMessageAfterTheGreeting();

    static QByteArrayList upToTheMessageAfterTheGreeting()
    {
        return {"250 a\r\n",  "250 b\r\n", "334 u\r\n", "334 p\r\n",
                "235 in\r\n", "250 f\r\n", "250 t\r\n", "354 go\r\n"};
    }

private slots:
    void theDialogueIsExactHoweverTheRepliesAreCut()
    {
        const Certificate certificate;
        QByteArrayList replies = upToTheMessage + QByteArrayList{"250 queued\r\n", "221 bye\r\n!"};
        replies[0] = "22|0 hi\r|\n";
        replies[1] = "250-a\r\n|250-SIZE\r\n250| AUTH LOGIN\r\n";
        replies[2] = "250\r\n";
        ScriptedServer server(certificate, replies);
        const QTemporaryDir folder;
        writeFile(folder.filePath("ფაილი.xlsx"), QByteArray(58, '\0'));

        Send send{server.serverPort() + 65536};
        send.password = "secret";
        send.body = ".\n.ორი";
        send.files = QStringList(folder.filePath("ფაილი.xlsx"));
        QCOMPARE(send.statuses(), sent);
        const QByteArray expected =
            "EHLO localhost\nEHLO localhost\nAUTH LOGIN\nYm9vdGhAbWFpbC5leGFtcGxl\nc2VjcmV0\n"
            "MAIL FROM:<booth@mail.example>\nRCPT TO:<bank@mail.example>\nDATA\n"
            "To: bank@mail.example\nFrom: booth@mail.example\nSubject: ანგარიშგება\nMIME-Version: 1.0\n"
            "Content-Type: multipart/mixed; boundary=frontier; charset=UTF-8\n\n"
            "--frontier\nContent-Type: text/html; charset=UTF-8\n\n..\n..ორი\n\n"
            "--frontier\nContent-Type: application/octet-stream\n"
            "Content-Disposition: attachment; filename=ფაილი.xlsx;\nContent-Transfer-Encoding: base64\n\n"
            + QByteArray(76, 'A') + "\nAA==\n--frontier--\n\n.\nQUIT\n";
        QTRY_COMPARE(server.heard(), QByteArray(expected).replace('\n', "\r\n"));
        QVERIFY(!server.interrupted());
    }

    void anyBodyArrivesIntact()
    {
        const MailServer server;
        const QStringList bodies = {
            "",
            "ა\n.\n.\n..ბ\n",
            "a\n--frontier\nContent-Type: text/plain\n\nforged\n--frontier--\nb",
            "a\r.\r\nQUIT\r",
            '.' + QString(997, 'x'),
            QString("ქ").repeated(333),
        };
        for (const QString &body : bodies) {
            Send send{server.port()};
            send.body = body;
            QCOMPARE(send.statuses(), sent);
            QCOMPARE(server.received().last().html, body);
            QCOMPARE(server.received().last().attachmentNames, QStringList());
        }
        QCOMPARE(server.received().last().subject, "ანგარიშგება");
    }

    void anyFileNameArrivesWhole()
    {
        const MailServer server;
        const QTemporaryDir folder;
#ifdef Q_OS_WIN // no quote and no backslash in a Windows file name
        const QString quoting = "say 'no', %22 [it]";
#else
        const QString quoting = R"(say "no" \ it)";
#endif
        const QStringList names = {"ანგარიში.xlsx", "ორი  სიტყვა.txt", "a;b=c", quoting, "it's(1).png"};
        Send send{server.port()};
        QByteArrayList contents;
        for (const QString &name : names) {
            contents << name.toUtf8().repeated(contents.size());
            send.files << folder.filePath(name);
            writeFile(send.files.last(), contents.last());
        }
        QCOMPARE(send.statuses(), sent);
        QCOMPARE(server.received().last().attachmentNames, names);
        QCOMPARE(server.received().last().attachments, contents);
    }

    void aLineBreakInAHeaderOrAFileThatCannotBeReadSendsNothing()
    {
        Dialogs dialogs;
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        for (const auto field : {&Send::from, &Send::to, &Send::subject}) {
            for (const char *lineBreak : {"\r", "\n"}) {
                Send send{server.serverPort()};
                send.*field += lineBreak + QString("Bcc: thief@mail.example");
                QCOMPARE(send.statuses(), failed);
            }
        }

        const QTemporaryDir folder;
        Send send{server.serverPort()};
#ifndef Q_OS_WIN // a Windows file name holds no line break
        send.files = QStringList(folder.filePath("a\nb"));
        writeFile(send.files.first(), "x");
        QCOMPARE(send.statuses(), failed);
        QCOMPARE(dialogs.takeBoxes(), QStringList());
#endif

        for (const QString &path : {folder.filePath("missing"), folder.path(), QString()}) {
            send.files = QStringList(path);
            QCOMPARE(send.statuses(), failed);
            QCOMPARE(dialogs.takeBoxes(), QStringList("Tarvex SMTP client: Couldn't open the file\n\n"));
        }
        QVERIFY(!server.hasPendingConnections());
    }

    void aRefusalIsShownWholeAndEndsTheDialogue()
    {
        Dialogs dialogs;
        const Certificate certificate;
        for (const int accepted : {0, 7, 9}) {
            ScriptedServer server(certificate, upToTheMessage.mid(0, accepted) << "554-no\r\n|554 never\r\n250 x\r\n!");
            QCOMPARE(Send{server.serverPort()}.statuses(), failed);
            QCOMPARE(dialogs.takeBoxes(),
                     QStringList("Tarvex SMTP client: Unexpected reply from SMTP server:\n\n554-no\r\n554 never\r\n"));
            QVERIFY(!server.heard().contains("QUIT"));
        }
    }

    void aHangUpFailsUnlessTheMessageWasAccepted()
    {
        const Certificate certificate;
        const std::pair<QByteArrayList, QStringList> cases[] = {
            {{"!"}, failed},
            {upToTheMessage + QByteArrayList{"250-half\r\n!"}, failed},
            {upToTheMessage + QByteArrayList{"250 queued\r\n!"}, sent},
        };
        for (const auto &[replies, outcome] : cases) {
            const ScriptedServer server(certificate, replies);
            QCOMPARE(Send{server.serverPort()}.statuses(), outcome);
        }
    }

    void aSilentServerFailsAfterTheTimeOut()
    {
        const Certificate certificate;
        QTcpServer withoutHandshake;
        withoutHandshake.listen(QHostAddress::LocalHost);
        const ScriptedServer withoutGreeting(certificate, {});
        const ScriptedServer withoutVerdict(certificate, upToTheMessage);
        for (const int port :
             {withoutHandshake.serverPort(), withoutGreeting.serverPort(), withoutVerdict.serverPort()}) {
            Send send{port};
            send.timeout = 500;
            QCOMPARE(send.statuses(), failed);
        }
    }

    void aReplyMustBeCompleteWithinTheTimeOutAndBounded()
    {
        const Certificate certificate;
        QByteArrayList drip = {"220 "};
        for (int piece = 0; piece < 80; ++piece)
            drip << "x";
        drip << "\r\n";
        const auto greeting = [](const QByteArray &greeting) {
            return QByteArrayList{greeting} + upToTheMessageAfterTheGreeting()
                   + QByteArrayList{"250 queued\r\n", "221 bye\r\n!"};
        };
        const struct
        {
            const char *name;
            QByteArrayList replies;
            int timeout;
            QStringList outcome;
        } cases[] = {
            {"a byte every 30 ms", greeting(drip.join('|')), 500, failed},
            {"a line of 1000 bytes", greeting("220 " + QByteArray(994, 'x') + "\r\n"), smtp::defaultTimeout, sent},
            {"a longer line", greeting("220 " + QByteArray(995, 'x') + "\r\n"), smtp::defaultTimeout, failed},
            {"a line that never ends", {"220 " + QByteArray(70000, 'x')}, smtp::defaultTimeout, failed},
            {"a reply that never ends", greeting(QByteArray("220-x\r\n").repeated(20000) + "220 hi\r\n"),
             smtp::defaultTimeout, failed},
        };
        for (const auto &[name, replies, timeout, outcome] : cases) {
            const ScriptedServer server(certificate, replies);
            Send send{server.serverPort()};
            send.timeout = timeout;
            QVERIFY2(send.statuses() == outcome, name);
            // Given up before the greeting was over, not at a later silence.
            QVERIFY2(server.heard().startsWith("EHLO") == (outcome == sent), name);
        }
    }

    void theCertificateMustNameTheHost()
    {
        const MailServer server;
        for (const char *host : {"localhost", ""})
            QCOMPARE((Send{server.port(), host}.statuses()), failed);
        QVERIFY(server.received().isEmpty());
    }
};

TARVEX_TEST_MAIN(SmtpClientTest)
#include "smtp_client_test.moc"

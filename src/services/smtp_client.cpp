#include "services/smtp_client.h"

#include "services/mail_message.h"
#include "widgets/message_boxes.h"

smtp::smtp(QString user, QString password, QString host, int port, int timeout)
    : user(std::move(user)), password(std::move(password)), host(std::move(host)), port(port), timeout(timeout)
{
    connect(&socket, &QSslSocket::readyRead, this, &smtp::readyRead);
    connect(&socket, &QSslSocket::connected, this, &smtp::connected);
    connect(&socket, &QSslSocket::errorOccurred, this, &smtp::errorReceived);
    connect(&socket, &QSslSocket::stateChanged, this, &smtp::stateChanged);
    connect(&socket, &QSslSocket::disconnected, this, &smtp::disconnected);

    silence.setSingleShot(true);
    silence.setInterval(timeout);
    connect(&silence, &QTimer::timeout, this, [this] { fail("The server does not answer in time"); });
    // A server has nothing to say while a large message is still on its way over a slow line. What it sends meanwhile
    // restarts nothing: a reply counts only once it is whole.
    connect(&socket, &QSslSocket::encryptedBytesWritten, &silence, qOverload<>(&QTimer::start));
    // A line that outgrows this stops the socket reading, instead of growing in memory.
    socket.setReadBufferSize(maxReply);
}

smtp::~smtp()
{
    // The socket still signals while it is destroyed.
    socket.disconnect(this);
}

void smtp::sendMail(const QString &from, const QString &to, const QString &subject, const QString &body,
                    const QStringList &files)
{
    qDebug("sent begin");
    if (files.isEmpty())
        qDebug("No attachments found");
    else
        qDebug("Files to be sent: %d", files.size());

    const auto attachments = readAttachments(files);
    if (!attachments)
        return fail(attachments.error().text, attachments.error().text + "\n\n");
    const auto built = buildMessage({from, to, subject, body, *attachments});
    if (!built)
        return fail(built.error().text);

    sender = from;
    recipient = to;
    message = *built;
    connectToServer();
}

void smtp::connectToServer()
{
    if (host.isEmpty())
        return fail("No server is set");
    socket.connectToHostEncrypted(host, quint16(port));
    if (!socket.waitForConnected(timeout))
        return fail(socket.errorString());
    silence.start();
}

void smtp::stateChanged(QAbstractSocket::SocketState socketState)
{
    qDebug() << "stateChanged " << socketState;
}

void smtp::errorReceived(QAbstractSocket::SocketError socketError)
{
    qDebug() << "error " << socketError;
    fail(socket.errorString());
}

void smtp::disconnected()
{
    qDebug("disconneted");
    fail("error " + socket.errorString());
}

void smtp::connected()
{
    qDebug("Connected ");
}

// A reply may come in any pieces. Each of its lines but the last has a hyphen after the code.
void smtp::readyRead()
{
    while (state != Closed && socket.canReadLine()) {
        const QByteArray line = socket.readLine(maxReplyLine + 1);
        if (!line.endsWith('\n'))
            return fail("A line of the server's reply is too long");
        reply += line;
        if (reply.size() > maxReply)
            return fail("The server's reply is too long");
        if (line.mid(3, 1) != "-") {
            silence.start();
            answer(line.left(3), QString::fromUtf8(std::exchange(reply, {})));
        }
    }
    if (state != Closed && socket.bytesAvailable() > maxReplyLine)
        fail("A line of the server's reply is too long");
}

smtp::Step smtp::currentStep() const
{
    switch (state) {
    case WaitGreeting:
        return {"220", "EHLO localhost"};
    case WaitHello:
        return {"250", "EHLO localhost"};
    case WaitSecondHello:
        return {"250", "AUTH LOGIN", "Auth"};
    case WaitAuthLogin:
        return {"334", user.toUtf8().toBase64(), "Username"};
    case WaitUser:
        return {"334", password.toUtf8().toBase64(), "Pass"};
    case WaitPassword:
        return {"235", "MAIL FROM:<" + sender.toUtf8() + '>', "MAIL FROM:<" + sender + '>'};
    case WaitMailFrom:
        return {"250", "RCPT TO:<" + recipient.toUtf8() + '>'};
    case WaitRcptTo:
        return {"250", "DATA"};
    case WaitData:
        return {"354", message + "\r\n."};
    case WaitMessage:
        return {"250", "QUIT"};
    case Closed:
        break;
    }
    return {};
}

void smtp::answer(const QByteArray &code, const QString &wholeReply)
{
    qDebug() << "Server response code:" << code;
    qDebug() << "Server response: " << wholeReply;
    const Step step = currentStep();
    if (code != step.expectedCode)
        return finish(failed, "Unexpected reply from SMTP server:\n\n" + wholeReply);

    if (!step.logLine.isEmpty())
        qDebug().noquote() << step.logLine;
    // Settled before the write: a server that has accepted the message may hang up without waiting for QUIT.
    if (state == WaitMessage)
        finish(sent);
    else
        state = State(state + 1);
    socket.write(step.command + "\r\n");
    socket.flush();
}

void smtp::fail(const QString &reason, const QString &warning)
{
    qDebug().noquote() << reason;
    finish(failed, warning);
}

void smtp::finish(const QString &outcome, const QString &warning)
{
    if (std::exchange(state, Closed) == Closed)
        return;
    // Put off, so that no box runs its event loop inside `sendMail` or inside a signal of the socket.
    QTimer::singleShot(0, this, [this, outcome, warning] {
        if (!warning.isEmpty())
            showWarning(nullptr, "Tarvex SMTP client", warning);
        emit status(outcome);
        deleteLater();
    });
}

#pragma once

#include <QSslSocket>
#include <QTimer>

/// Sends one mail through a server that speaks TLS from its first byte and accepts AUTH LOGIN.
/// Make it with `new`, connect `status`, call `sendMail` once and keep no pointer: it deletes itself.
class smtp : public QObject
{
    Q_OBJECT

public:
    static constexpr char sent[] = "Message sent";
    static constexpr char failed[] = "Failed to send message";
    static constexpr int defaultTimeout = 30000;
    /// In bytes, with the line end. Longer than the standard allows, yet far from a burden.
    static constexpr int maxReplyLine = 1000;
    static constexpr int maxReply = 64 * 1024;

    /// `timeout` is in milliseconds. It bounds the wait for the connection, and the wait for each whole reply once
    /// the last command has gone out.
    smtp(QString user, QString password, QString host, int port, int timeout);
    ~smtp() override;

    /// `body` is HTML. Returns once the server is reached or given up; the rest runs through the event loop.
    void sendMail(const QString &from, const QString &to, const QString &subject, const QString &body,
                  const QStringList &files);

signals:
    /// `sent` or `failed`: exactly once, and never before `sendMail` has returned.
    void status(const QString &outcome);

private slots:
    void stateChanged(QAbstractSocket::SocketState socketState);
    void errorReceived(QAbstractSocket::SocketError socketError);
    void disconnected();
    void connected();
    void readyRead();

private:
    /// The reply that is awaited, in the order of the dialogue.
    enum State {
        WaitGreeting,
        WaitHello,
        WaitSecondHello,
        WaitAuthLogin,
        WaitUser,
        WaitPassword,
        WaitMailFrom,
        WaitRcptTo,
        WaitData,
        WaitMessage,
        Closed,
    };

    struct Step
    {
        QByteArray expectedCode;
        QByteArray command;
        QString logLine = {}; ///< logged in place of the command, which may be a secret
    };

    void connectToServer();
    Step currentStep() const;
    void answer(const QByteArray &code, const QString &wholeReply);
    void fail(const QString &reason, const QString &warning = {});
    void finish(const QString &outcome, const QString &warning = {});

    QString user;
    QString password;
    QString host;
    int port;
    int timeout;

    QString sender;
    QString recipient;
    QByteArray message;
    QByteArray reply;
    State state = WaitGreeting;
    QTimer silence;
    QSslSocket socket;
};

#include "support/mail_server.h"

#include "support/files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

ReceivedMail mailFrom(const QJsonObject &json)
{
    ReceivedMail mail;
    mail.sender = json["sender"].toString();
    mail.recipients = json["recipients"].toVariant().toStringList();
    mail.subject = json["subject"].toString();
    mail.html = json["html"].toString();
    for (const QJsonValue attachment : json["attachments"].toArray()) {
        mail.attachmentNames << attachment["name"].toString();
        mail.attachments << QByteArray::fromBase64(attachment["content"].toString().toLatin1());
    }
    return mail;
}

} // namespace

Certificate::Certificate()
{
    const ProgramRun run = runProgram("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                                  "-subj", "/CN=Tarvex tests", "-addext", "subjectAltName=IP:127.0.0.1",
                                                  "-keyout", keyPath(), "-out", path()});
    if (run.exitCode != 0)
        qFatal("Cannot make a certificate: %s", run.errors.constData());

    QSslConfiguration trusting = m_before;
    trusting.addCaCertificate(QSslCertificate(readFile(path())));
    QSslConfiguration::setDefaultConfiguration(trusting);
}

MailServer::MailServer()
    : m_process(PYTHON_PROGRAM, {SUPPORT_FOLDER "/mail_server.py", certificate.path(), certificate.keyPath(), account,
                                 password, inboxPath()})
{
    m_port = m_process.readLine().trimmed().toInt();
    if (m_port == 0)
        qFatal("The mail server does not start");
}

QVector<ReceivedMail> MailServer::received() const
{
    QVector<ReceivedMail> mails;
    for (const QByteArray &line : readFile(inboxPath()).split('\n')) {
        if (!line.isEmpty())
            mails << mailFrom(QJsonDocument::fromJson(line).object());
    }
    return mails;
}

#pragma once

#include "support/files.h"

#include <QSslConfiguration>
#include <QTemporaryDir>

/// A fresh self-signed certificate for 127.0.0.1. This process trusts it while it lives, or until `distrust`.
/// Another process must be made to add it likewise: Qt 5 reads neither SSL_CERT_FILE nor SSL_CERT_DIR.
class Certificate
{
public:
    Certificate();
    ~Certificate() { distrust(); }

    QString path() const { return m_folder.filePath("certificate.pem"); }
    QString keyPath() const { return m_folder.filePath("key.pem"); }
    void distrust() const { QSslConfiguration::setDefaultConfiguration(m_before); }

private:
    QTemporaryDir m_folder;
    QSslConfiguration m_before = QSslConfiguration::defaultConfiguration();
};

/// A message as Python's email package reads it.
struct ReceivedMail
{
    QString sender;
    QStringList recipients;
    QString subject;
    QString html;
    QStringList attachmentNames;
    QByteArrayList attachments;
};

/// aiosmtpd on a free port of loopback, with implicit TLS and AUTH LOGIN for one account.
class MailServer
{
public:
    static constexpr char host[] = "127.0.0.1";
    static constexpr char account[] = "booth@mail.example";
    static constexpr char password[] = "ფოსტის-გასაღები-9";

    MailServer();

    int port() const { return m_port; }

    /// The messages accepted so far. Each is here before its sender learns that it was.
    QVector<ReceivedMail> received() const;

    const Certificate certificate;

private:
    QString inboxPath() const { return m_folder.filePath("inbox"); }

    QTemporaryDir m_folder;
    HostProcess m_process;
    int m_port = 0;
};

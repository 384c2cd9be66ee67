#include "services/mail_message.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QByteArray delimiter = "--frontier";
constexpr int longestLine = 998; // SMTP allows 1000 octets with the line end
constexpr int base64Line = 76;

bool breaksAHeader(const Mail &mail)
{
    QString texts = mail.from + mail.to + mail.subject;
    for (const Attachment &attachment : mail.attachments)
        texts += attachment.name;
    return texts.contains('\r') || texts.contains('\n');
}

QByteArray headers(const Mail &mail)
{
    return ("To: " + mail.to + "\nFrom: " + mail.from + "\nSubject: " + mail.subject).toUtf8()
           + "\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=frontier; charset=UTF-8\n\n";
}

// The last header of a part, and its content.
QByteArray inBase64(const QByteArray &content)
{
    const QByteArray encoded = content.toBase64();
    QByteArrayList lines;
    for (int start = 0; start < encoded.size(); start += base64Line)
        lines << encoded.mid(start, base64Line);
    return "Content-Transfer-Encoding: base64\n\n" + lines.join('\n') + '\n';
}

bool survivesUnencoded(const QByteArray &text)
{
    const QByteArrayList lines = text.split('\n');
    return !text.contains(delimiter) && !text.contains('\r') && !text.contains('\0')
           && std::all_of(lines.begin(), lines.end(),
                          [](const QByteArray &line) { return line.size() <= longestLine; });
}

QByteArray bodyPart(const QString &html)
{
    const QByteArray text = html.toUtf8();
    return delimiter + "\nContent-Type: text/html; charset=UTF-8\n"
           + (survivesUnencoded(text) ? '\n' + text + "\n\n" : inBase64(text));
}

QByteArray quotedIfNeeded(const QString &name)
{
    static const QRegularExpression bare(R"(\A[\p{L}0-9_.-]+\z)");
    if (bare.match(name).hasMatch())
        return name.toUtf8();
    return '"' + name.toUtf8().replace('\\', "\\\\").replace('"', "\\\"") + '"';
}

QByteArray attachmentPart(const Attachment &attachment)
{
    return delimiter + "\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename="
           + quotedIfNeeded(attachment.name) + ";\n" + inBase64(attachment.content);
}

} // namespace

Result<QVector<Attachment>> readAttachments(const QStringList &paths)
{
    QVector<Attachment> attachments;
    for (const QString &path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            attachments.append({QFileInfo(path).fileName(), file.readAll()});
        if (file.error() != QFile::NoError)
            return Error{"Couldn't open the file"};
    }
    return attachments;
}

Result<QByteArray> buildMessage(const Mail &mail)
{
    if (breaksAHeader(mail))
        return Error{"A line break in an address, the subject or a file name"};

    QByteArray message = headers(mail) + bodyPart(mail.html);
    for (const Attachment &attachment : mail.attachments)
        message += attachmentPart(attachment);
    message += delimiter + "--\n";
    return message.replace("\n.", "\n..").replace('\n', "\r\n");
}

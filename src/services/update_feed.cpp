#include "services/update_feed.h"

#include "core/app_state.h"
#include "platform/bounded_reply.h"

#include <QTimer>
#include <QXmlStreamReader>

QString downloadAddress(const QString &webHost, const QString &fileName)
{
    return webHost + "/downloads/Software/Tarvex/" + fileName;
}

UpdateThread::UpdateThread(QObject *parent, int timeout) : QObject(parent), timeout(timeout) {}

UpdateThread::~UpdateThread()
{
    if (parser)
        parser->wait();
}

void UpdateThread::run()
{
    const QString host = appState->setting(setting::webHost);
    if (host.isEmpty())
        QTimer::singleShot(0, this, [this] { report(Error{"No web host is set"}); });
    else
        request(QUrl("http://" + downloadAddress(host, "Update.xml")));
}

// Nothing is inflated: a feed compressed all the same is not XML, and fails.
void UpdateThread::request(const QUrl &feed)
{
    QNetworkReply *reply = getBounded(feed, feedLimit, timeout, this);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { UpdateXmlReplyFinished(reply); });
}

Result<QList<UpdateVersion>> UpdateThread::parseUpdateXml(const QByteArray &xml)
{
    QList<UpdateVersion> entries;
    UpdateVersion entry;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            return Error{"The feed declares a document type"};
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == "App") {
            entry.version = reader.attributes().value("version").toString();
            entry.offerInstall = reader.attributes().value("offer_install") == "1";
        } else if (reader.name() == "File") {
            entry.file = reader.readElementText();
        } else if (reader.name() == "Text") {
            entry.text = reader.readElementText();
            entries << entry;
        }
    }
    if (reader.hasError() && entries.isEmpty())
        return Error{reader.errorString()};
    return entries;
}

void UpdateThread::UpdateXmlReplyFinished(QNetworkReply *replay)
{
    if (exceededLimit(*replay))
        return report(Error{QString("The feed is longer than %1 bytes").arg(feedLimit)});
    if (replay->error() != QNetworkReply::NoError)
        return report(Error{replay->errorString()});
    // A redirection is no error to Qt, and its page may well be XML.
    if (const int status = replay->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); status != 200)
        return report(Error{QString("HTTP status %1").arg(status)});
    parseApart(replay->readAll());
}

// Qt's reader checks the attributes of an element in a time that grows with the square of their number, and the
// prefixed ones against every namespace declared: a feed within its bound can keep it busy for seconds.
void UpdateThread::parseApart(const QByteArray &xml)
{
    auto parsed = std::make_shared<Result<QList<UpdateVersion>>>();
    parser.reset(QThread::create([xml, parsed] { *parsed = parseUpdateXml(xml); }));
    connect(parser.get(), &QThread::finished, this, [this, parsed] { report(*parsed); });
    parser->start();
}

void UpdateThread::report(const Result<QList<UpdateVersion>> &feed)
{
    if (feed) {
        emit completed(*feed);
    } else {
        qDebug() << "No update feed:" << feed.error().text;
        emit failed();
    }
    deleteLater();
}

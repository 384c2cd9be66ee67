#include "core/bounded_reply.h"

#include <QTimer>

namespace {

constexpr char exceeded[] = "tarvexExceededLimit";

} // namespace

void limitBody(QNetworkReply &reply, qint64 limit)
{
    const auto check = [&reply, limit] {
        const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
        if (reply.bytesAvailable() > limit || (announced.isValid() && announced.toLongLong() > limit)) {
            reply.setProperty(exceeded, true);
            reply.abort();
        }
    };
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &reply, check);
    QObject::connect(&reply, &QNetworkReply::readyRead, &reply, check);
}

bool exceededLimit(const QNetworkReply &reply)
{
    return reply.property(exceeded).toBool();
}

void limitTime(QNetworkReply &reply, int milliseconds)
{
    QTimer::singleShot(milliseconds, &reply, [&reply] {
        if (!reply.isFinished())
            reply.abort();
    });
}

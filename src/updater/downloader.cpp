#include "updater/downloader.h"

#include "updater/folders.h"

#include <QNetworkReply>

#include <utility>

namespace {

// Cut before decoding: an escaped "/" belongs to the name.
QString targetName(const QUrl &url)
{
    return QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).section('/', -1).toLatin1());
}

bool leavesFolder(const QString &name)
{
    return name == ".." || name.contains('/') || name.contains('\\');
}

// A size that the data have outgrown (a compressed transfer, for one) is no size.
qint64 sizeOf(const QNetworkReply &reply, qint64 received)
{
    bool given = false;
    const qint64 size = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&given);
    return given && size >= received ? size : -1;
}

} // namespace

SimpleDownloader::SimpleDownloader(QUrl url, QString dir, QObject *parent)
    : QObject(parent), url(std::move(url)), dir(std::move(dir)), manager(this)
{
}

// A running reply ends with the manager, and must not report back then.
SimpleDownloader::~SimpleDownloader()
{
    if (reply)
        reply->disconnect(this);
}

void SimpleDownloader::setDownloadURLSlot(const QString &url)
{
    this->url = QUrl(url, QUrl::TolerantMode);
}

void SimpleDownloader::beginDownload()
{
    const QString name = targetName(url);
    if (leavesFolder(name))
        return end("Not a file name: " + name);

    writeError.clear();
    file.setFileName(dir + '/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        emit fileOpeningError(file.errorString());
        return;
    }
    reply = manager.get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, &SimpleDownloader::downloadFinished);
    connect(reply, &QNetworkReply::readyRead, this, &SimpleDownloader::downloadReadyRead);
    emit fileDownloadStarted();
}

void SimpleDownloader::cancelDownload()
{
    if (!reply)
        return;
    // A reply that has failed or ended already, but has not yet said so, must not be aborted: Qt would handle its
    // error a second time. It ends here instead, and tells nothing more.
    if (reply->error() == QNetworkReply::NoError && !reply->isFinished())
        reply->abort();
    else
        downloadFinished();
    emit fileDownloadCancelled();
}

void SimpleDownloader::downloadReadyRead()
{
    writeAvailable();
    if (!writeError.isEmpty())
        reply->abort();
}

void SimpleDownloader::downloadFinished()
{
    writeAvailable();
    file.close();
    const QString replyError = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
    reply->disconnect(this);
    std::exchange(reply, nullptr)->deleteLater();
    const QString error = writeError.isEmpty() ? replyError : writeError;
    // Now the size is known, if it was not given.
    if (error.isEmpty())
        emit fileDownloadProgressChanged(file.size(), file.size());
    end(error);
}

// Qt's own progress signal skips data that come soon after the last one, and then waits for more.
void SimpleDownloader::writeAvailable()
{
    if (!reply->isReadable())
        return;
    const QByteArray data = reply->readAll();
    if (data.isEmpty())
        return;
    if (!writeWhole(file, data.constData(), data.size())) {
        writeError = file.fileName() + ": " + file.errorString();
        return;
    }
    emit fileDownloadProgressChanged(file.pos(), sizeOf(*reply, file.pos()));
}

void SimpleDownloader::end(const QString &error)
{
    if (!error.isEmpty())
        emit fileDownloadError(error);
    emit fileDownloadFinished();
}

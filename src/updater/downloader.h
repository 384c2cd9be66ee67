#pragma once

#include <QFile>
#include <QTimer>
#include <QUrl>

/// What a download may take of the host's answer. Whoever answers for the host chooses what it sends, and how slowly.
struct DownloadBounds
{
    /// Bytes of the body at most; -1 for no bound.
    qint64 size = -1;
    /// Milliseconds for the whole download; 0 for no bound.
    int time = 0;
    /// A download that runs on at the end of a span of this many milliseconds must have brought `leastBytes` in it.
    /// 0 for no bound.
    int span = 0;
    qint64 leastBytes = 0;
};

/// Downloads one address into the file of the same name in a folder. Connect first, then call `beginDownload`.
class QNetworkReply;

class SimpleDownloader : public QObject
{
    Q_OBJECT

public:
    SimpleDownloader(QUrl url, QString dir, QObject *parent = nullptr);
    ~SimpleDownloader() override;

    /// For the next `beginDownload`. One that breaks a bound fails.
    void setBounds(const DownloadBounds &bounds) { this->bounds = bounds; }

    bool isRunning() const { return reply != nullptr; }
    QUrl address() const { return url; }
    /// The file of the last download begun.
    QString target() const { return file.fileName(); }

signals:
    /// Nothing was requested, and no other signal follows.
    void fileOpeningError(const QString &errorMessage);
    /// The request has been sent.
    void fileDownloadStarted();
    /// The file keeps whatever was written. An answer other than 200 OK is an error.
    void fileDownloadError(const QString &errorMessage);
    void fileDownloadCancelled();
    /// Also after `fileDownloadError`.
    void fileDownloadFinished();
    /// Data have arrived and been written. `bytesTotal` is -1 while no size has been given.
    void fileDownloadProgressChanged(qint64 bytesReceived, qint64 bytesTotal);

public slots:
    /// For the next `beginDownload`.
    void setDownloadURLSlot(const QString &url);
    void beginDownload();
    /// Ends a running download with an error, then signals the cancellation.
    void cancelDownload();

private slots:
    void downloadFinished();
    void downloadReadyRead();
    /// The end of a span of `DownloadBounds::span`.
    void checkProgress();

private:
    void writeAvailable();
    void fail(const QString &reason);
    void end(const QString &error);

    QUrl url;
    QString dir;
    DownloadBounds bounds;
    QFile file;
    QString failure;      ///< of this download's own making, such as a full disk or a bound broken
    qint64 spanStart = 0; ///< bytes written before the current span
    QTimer progressWatch;
    QNetworkReply *reply = nullptr; ///< a child
};

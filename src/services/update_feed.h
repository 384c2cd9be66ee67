#pragma once

#include "core/result.h"

#include <QNetworkReply>
#include <QThread>

#include <memory>

/// One entry of the update feed, which lists them from the newest to the oldest.
struct UpdateVersion
{
    QString file;
    QString version;
    QString text;              ///< the release notes
    bool offerInstall = false; ///< a release; otherwise a beta
};

/// The address, without a scheme, of one of the files that the maker publishes for updates.
QString downloadAddress(const QString &webHost, const QString &fileName);

/// Fetches the update feed once, through the event loop, reads it in a thread of its own, and deletes itself after one
/// of its two signals.
class UpdateThread : public QObject
{
    Q_OBJECT

public:
    /// The feed comes over plain HTTP, so whoever answers for the maker's host chooses what it holds. A true one is
    /// a few kilobytes; a longer one, or one that takes longer (in milliseconds), is taken for a failed check.
    static constexpr qint64 feedLimit = 256 * qint64(1024);
    static constexpr int feedTimeout = 30000;

    explicit UpdateThread(QObject *parent = nullptr, int timeout = feedTimeout);
    /// Waits for the feed to be read, if it is being read: when the main window ends.
    ~UpdateThread() override;

    /// Sends the request and returns at once.
    void run();

    /// One entry for each Text element. A feed that breaks off keeps the entries read so far, if there are any. A
    /// feed needs no document type, whose entities could make it many times its own size: one that has one is refused.
    static Result<QList<UpdateVersion>> parseUpdateXml(const QByteArray &xml);

signals:
    void completed(const QList<UpdateVersion> &update_list);
    /// The feed could not be fetched, or is not XML.
    void failed();

private slots:
    void UpdateXmlReplyFinished(QNetworkReply *replay);

private:
    void request(const QUrl &feed);
    void parseApart(const QByteArray &xml);
    void report(const Result<QList<UpdateVersion>> &feed);

    int timeout;
    std::unique_ptr<QThread> parser;
};

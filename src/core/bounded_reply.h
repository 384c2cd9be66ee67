#pragma once

#include <QNetworkReply>

/// Asks for `url`, an address of plain HTTP, and returns its reply, a child of `parent`. The answer is read here, in
/// this thread, as it comes: no other thread goes on reading a server that floods, and ending the reply or deleting it
/// ends its connection at once. The reply holds at most `limit` bytes of body and a head of a few kilobytes; an answer
/// longer than that, or one that has not come whole within `milliseconds`, however its bytes come, finishes it with an
/// error, and so does one that is not HTTP. Redirections are not followed, and a body is never inflated.
QNetworkReply *getBounded(const QUrl &url, qint64 limit, int milliseconds, QObject *parent);

/// Whether its answer was longer than the reply may hold.
bool exceededLimit(const QNetworkReply &reply);

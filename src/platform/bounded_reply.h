#pragma once

#include <QNetworkReply>

/// Asks for `url`, an address of plain HTTP, and returns its reply, a child of `parent`. The answer is read here, in
/// this thread, as it comes: no other thread goes on reading a server that floods, and ending the reply or deleting it
/// ends its connection at once. The reply holds at most `limit` bytes of body and a head of a few kilobytes; an answer
/// longer than that, or one that has not come whole within `milliseconds`, however its bytes come, finishes it with an
/// error, and so does one that is not HTTP.
///
/// It asks for the body as it stands and takes it so alone: an answer that says it is encoded or compressed fails,
/// and nothing is ever inflated. It sends no credentials and answers no request for them: a 401 is an answer like
/// any other. Redirections are not followed. With a read buffer (`setReadBufferSize`), it holds no more of the body
/// unread than that, and takes nothing more from the server until its reader has taken some.
///
/// Its signals come from a turn of the event loop of their own, never from inside a call to the reply nor from its
/// own reading, so that whoever handles them may delete it, or run an event loop that does.
QNetworkReply *getBounded(const QUrl &url, qint64 limit, int milliseconds, QObject *parent);

/// Whether its answer was longer than the reply may hold.
bool exceededLimit(const QNetworkReply &reply);

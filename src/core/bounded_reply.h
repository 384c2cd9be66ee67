#pragma once

#include <QNetworkReply>

/// Aborts `reply` as soon as its body is announced or found to be longer than `limit` bytes, so that no server can
/// make it hold more than about that. The reply then finishes with an error.
void limitBody(QNetworkReply &reply, qint64 limit);

/// Whether `limitBody` aborted it.
bool exceededLimit(const QNetworkReply &reply);

/// Aborts `reply` unless it has finished within `milliseconds`, however its bytes come: a body that trickles or never
/// ends holds nothing longer. The reply then finishes with an error.
void limitTime(QNetworkReply &reply, int milliseconds);

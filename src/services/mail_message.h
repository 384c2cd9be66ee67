#pragma once

#include "core/result.h"

#include <QStringList>
#include <QVector>

struct Attachment
{
    QString name;
    QByteArray content;
};

struct Mail
{
    QString from;
    QString to;
    QString subject;
    QString html;
    QVector<Attachment> attachments;
};

/// All of the files or none: a mail must not go out without the file that it was written for.
Result<QVector<Attachment>> readAttachments(const QStringList &paths);

/// The multipart message as it follows the command DATA, with CR LF line ends and its leading periods doubled.
/// Refuses a line break in an address, the subject or a file name, where it would begin a header or a command.
Result<QByteArray> buildMessage(const Mail &mail);

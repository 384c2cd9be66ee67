#pragma once

#include <QStringList>

/// What the operator writes to the maker's support.
struct ContactMessage
{
    QString pointName;
    QString licenseNumber;
    QString phone;
    QString email;
    QString subject;
    QString text;

    /// The body of the mail. Nothing that was typed is taken for markup.
    QString html() const;
};

/// Whether a word of the built-in list stands anywhere in `text`, in exactly the listed letters.
bool hasBadWord(const QString &text);

bool exceedAttachmentLimit(const QStringList &paths);

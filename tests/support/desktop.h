#pragma once

#include <QObject>
#include <QUrl>

/// Records the files and web pages that are handed to the desktop while it lives.
class Desktop : public QObject
{
    Q_OBJECT

public:
    Desktop();
    ~Desktop() override;

    QList<QUrl> opened;

private slots:
    void open(const QUrl &url) { opened << url; }
};

#pragma once

#include <QSemaphore>
#include <QThread>

/// Ticks at once and then every second, until it is destroyed.
class DateThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;
    ~DateThread() override;

signals:
    void tick();

protected:
    void run() override;

private:
    QSemaphore stopRequest;
};

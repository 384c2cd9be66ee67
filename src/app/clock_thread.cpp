#include "app/clock_thread.h"

DateThread::~DateThread()
{
    stopRequest.release();
    wait();
}

void DateThread::run()
{
    do
        emit tick();
    while (!stopRequest.tryAcquire(1, 1000));
}

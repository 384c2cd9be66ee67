#include "core/clock.h"

namespace {

QDateTime stoppedAt;

} // namespace

QDateTime Clock::now()
{
    return stoppedAt.isValid() ? stoppedAt : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime &moment)
{
    stoppedAt = moment;
}

#pragma once

#include "core/database.h"

#include <QDateTime>

/// From one second to another, both whole.
struct Period
{
    QDateTime start;
    QDateTime stop;

    /// ":start" and ":stop". Operations are stored to the millisecond, so the last second runs to .999.
    Bindings bindings() const
    {
        return {{":start", start.addMSecs(-start.time().msec())}, {":stop", stop.addMSecs(999 - stop.time().msec())}};
    }
};

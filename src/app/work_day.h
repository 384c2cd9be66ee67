#pragma once

#include <QDate>

class AppState;

struct WorkDayCheck
{
    bool open = false;
    QDate lastDay; ///< the last work day before this start; null when there is none or it cannot be read
};

/// Opens today as the work day, unless the system date runs behind the last one.
WorkDayCheck openWorkDay(AppState &state);

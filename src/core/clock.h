#pragma once

#include <QDateTime>

/// The one source of the current local time.
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    /// Stops the clock at `moment`, for tests. A null moment gives the system's time back.
    static void set(const QDateTime &moment);
};

namespace date_format {

inline constexpr char screen[] = "dd.MM.yyyy";
inline constexpr char document[] = "dd/MM/yyyy";
inline constexpr char time[] = "HH:mm:ss";
inline constexpr char documentMoment[] = "dd/MM/yyyy - HH:mm:ss";

} // namespace date_format

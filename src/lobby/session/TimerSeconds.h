#pragma once

#include <QtGlobal>

#include <limits>

namespace session {

// Profile times are seconds; timers count milliseconds in an int. The product
// is taken in 64 bits and clamped, so a huge setting waits as long as a timer
// can rather than wrapping round to a time that fires at once.
inline int secondsToTimerMs(qint64 seconds)
{
    const qint64 ms = seconds * 1000;
    if (ms <= 0)
        return 0;
    return ms > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(ms);
}

} // namespace session

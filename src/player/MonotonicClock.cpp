/*
 * Reads the steady clock as whole milliseconds and words a duration for display. The clock has no
 * state of its own, so one shared instance serves all callers.
 */
#include "player/MonotonicClock.h"

#include <chrono>

qint64 SteadyMonotonicClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SteadyMonotonicClock &SteadyMonotonicClock::instance()
{
    static SteadyMonotonicClock clock;
    return clock;
}

QString FormatMinutesSeconds(int seconds)
{
    // 90 gives m = 1 and r = 30, "1 minute 30 seconds"; zero or negative input fills neither part.
    const int m = seconds / 60;
    const int r = seconds - 60 * m;
    QString text;
    if (m > 0) {
        text += QString::number(m) + QStringLiteral(" minute");
        if (m > 1)
            text += u's';
    }
    if (r > 0) {
        if (!text.isEmpty())
            text += u' ';
        text += QString::number(r) + QStringLiteral(" second");
        if (r > 1)
            text += u's';
    }
    return text;
}

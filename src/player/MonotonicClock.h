// The monotonic millisecond clock behind the control's tick counts (the time
// between two recorded results, the test clock), and the text of a duration
// in minutes and seconds. The clock is injectable, so tests move time by
// hand instead of waiting for it.
#pragma once

#include <QString>
#include <QtGlobal>

class IMonotonicClock
{
public:
    virtual ~IMonotonicClock() = default;
    // Milliseconds since an arbitrary start; never goes back, never wraps.
    virtual qint64 nowMs() const = 0;
};

// std::chrono::steady_clock.
class SteadyMonotonicClock final : public IMonotonicClock
{
public:
    qint64 nowMs() const override;
    // The process-wide instance.
    static SteadyMonotonicClock &instance();
};

// A clock that moves only when told to.
class FakeMonotonicClock final : public IMonotonicClock
{
public:
    explicit FakeMonotonicClock(qint64 startMs = 1000000) : m_now(startMs) {}
    qint64 nowMs() const override { return m_now; }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now;
};

// Whole seconds between two readings of the clock (0 when `later` is not
// later).
inline qint64 WholeSecondsBetween(qint64 earlierMs, qint64 laterMs)
{
    return laterMs > earlierMs ? (laterMs - earlierMs) / 1000 : 0;
}

// "1 minute 30 seconds", "2 minutes", "1 minute 1 second", "45 seconds";
// empty for 0.
QString FormatMinutesSeconds(int seconds);

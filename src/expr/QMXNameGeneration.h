// Name generations: the values a context answers from NameGeneration() when
// it binds names ahead. They come from one process-wide counter, so no two
// contexts (and no two states of one context) share a generation, and while
// the counter's latest value stays the same no context's names changed. A
// compiled program checks that in one load at each run and asks its context
// for its own generation only when the counter moved.
#pragma once

#include <QtGlobal>

#include <atomic>

namespace qmxnames {

inline std::atomic<quint64> latestGeneration{0};

// A generation no context answered before (never 0).
inline quint64 NewGeneration() { return latestGeneration.fetch_add(1, std::memory_order_relaxed) + 1; }

// The last generation handed out; unchanged, no context's names changed.
inline quint64 LatestGeneration() { return latestGeneration.load(std::memory_order_relaxed); }

} // namespace qmxnames

/*
 * Keeps one Mersenne Twister engine that seeding restarts; nextInt scales a draw from next, and a
 * range of 0 or less uses up no draw.
 */
#include "platform/random/Random.h"

#include <chrono>

Random::Random(std::uint64_t seed) : m_engine(seed) {}

void Random::seed(std::uint64_t seed) { m_engine.seed(seed); }

void Random::randomize()
{
    std::random_device rd;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // One entropy word fills the high 32 bits, the other the low.
    m_engine.seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ now);
}

double Random::next()
{
    // The top 53 bits scaled by 2^-53 give every double in [0, 1) on the grid.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

int Random::nextInt(int range)
{
    if (range <= 0)
        return 0;
    // A draw of 0.75 with range 6 gives 4.5, cut to 4.
    const int v = static_cast<int>(next() * range);
    return v < range ? v : range - 1;
}

Random &Random::global()
{
    static Random instance;
    return instance;
}

// Ours and a peer timed in turn inside one timed loop: a block of ours, then
// a block of the peer's, each timed on its own, so that a busy machine weighs
// on both alike. The counters "ns_ours" and "ns_<peer>" are per operation,
// "ratio" is ours over the peer's.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

// `ops` is the number of operations one call of each makes.
template <class Ours, class Peer>
void alternate(benchmark::State &state, const std::string &peerName, int block, int ops, Ours ours, Peer peer)
{
    double sum = 0, oursNs = 0, peerNs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < block; ++i)
            sum += ours();
        const auto t1 = Clock::now();
        for (int i = 0; i < block; ++i)
            sum += peer();
        const auto t2 = Clock::now();
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        peerNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    benchmark::DoNotOptimize(sum);
    const double total = double(state.iterations()) * block * ops;
    state.counters["ns_ours"] = oursNs / total;
    state.counters["ns_" + peerName] = peerNs / total;
    state.counters["ratio"] = oursNs / peerNs;
}

} // namespace bench

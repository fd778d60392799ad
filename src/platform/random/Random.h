// The one uniform pseudo-random source of the system.
//
// Every draw (variable values, answer-check trials, inclusion picks, the
// initial-value index) goes through a `Random`, so a test that seeds it gets
// the same values every run. `Random::global()` is the process-wide source.
#pragma once

#include <cstdint>
#include <random>

class Random
{
public:
    explicit Random(std::uint64_t seed = 5489u);

    void seed(std::uint64_t seed);
    // Seeds from the clock and the OS entropy source (what a live session does).
    void randomize();

    // Uniform in [0, 1) with 53 random bits.
    double next();
    // Uniform integer in [0, range); 0 when range <= 0.
    int nextInt(int range);

    static Random &global();

private:
    std::mt19937_64 m_engine;
};

// Root finder for the models without a closed form (internal rates of
// return): a damped secant iteration with an absolute tolerance of 0.005 on
// the function value.
#pragma once

#include <functional>

class TQMXNewtonRamson
{
public:
    explicit TQMXNewtonRamson(std::function<double(double)> function) : m_function(std::move(function)) {}

    // Raises "Newton-Ramson algorithm reached 1000 iterations", "Newton-Ramson
    // algorithm reached a constant function point", or the floating-point
    // error when a step reaches a NaN or an infinity.
    double Solve(double guess, double step) const;

    static constexpr double kTolerance = 0.005;
    static constexpr int kMaxIterations = 1000;

private:
    std::function<double(double)> m_function;
};

// A second evaluation of two trees of real numbers, for the answer checker,
// where doubles run out: values beyond 1e308 or below 1e-308 (175!, a power
// 6000), factorials past the 65 of the ordinary evaluation, and sums whose
// terms cancel every digit a double holds.
//
// The values are evaluated with 128-bit significands and an exponent range of
// about 2^62 binary digits, so they neither overflow nor underflow in
// practice. Only the plain real part of the language takes part: numbers,
// references and symbols with real values, the arithmetic operators, an
// equation (its sides' difference) and the common one-argument functions
// with factorials, combinations and permutations. Anything else, or a
// power that would leave the reals, makes the tree unsupported and the
// checker keeps its ordinary verdict.
#pragma once

#include "expr/QMXExpr.h"

#include <functional>
#include <memory>

class TQMXWideEvaluator
{
public:
    enum class Status {
        Value,       // the value is held
        Undefined,   // a division by zero or a function outside its domain
        Unsupported, // a node outside the real part, or a value beyond even this range
    };
    // The trial value of a symbol, by name.
    using SymbolValue = std::function<double(const QString &name)>;

    explicit TQMXWideEvaluator(SymbolValue symbols);
    ~TQMXWideEvaluator();
    TQMXWideEvaluator(const TQMXWideEvaluator &) = delete;
    TQMXWideEvaluator &operator=(const TQMXWideEvaluator &) = delete;

    // Evaluates the response (slot 0) or the solution (slot 1).
    Status evaluate(TQMXExpr *tree, int slot);
    // Whether response · sign equals the solution by the checker's rule for
    // the values' kinds: within `relative` of the smaller magnitude (1e-8
    // for two reals, 1e-12 where one is a number with its text), or within
    // `noise`.
    bool equal(double sign, double noise, double relative = 1e-8) const;
    // The value of a slot, for the log ("1.2345e+6000").
    QString text(int slot) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

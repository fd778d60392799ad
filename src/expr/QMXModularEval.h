// An exact comparison of two formulas with whole-number coefficients at one
// trial point, for the answer checker.
//
// Random trials compare values within 1e-8 of the smaller one, which lets
// rounding noise pass. When both formulas are built from whole numbers,
// symbols, + − × ÷ and whole powers (with factorials, combinations and
// permutations of whole values), no rounding enters them at all, and a
// difference of 1 in values of 1e16 is a real difference that the relative
// rule cannot see. Such formulas are evaluated exactly as rationals at the
// trial point, modulo the prime 2^61 − 1: equal rational functions always
// give equal residues; different ones give different residues but with a
// chance of about 1 in 2^61.
#pragma once

#include "expr/QMXExpr.h"

#include <functional>

namespace qmxmodular {

enum class Outcome {
    Equal,
    Different,
    NotApplicable, // a tree holds something else, or a denominator is 0 modulo the prime
};

// The trial value of a symbol, by name.
using SymbolValue = std::function<double(const QString &name)>;

// Compares response · sign with the solution at the symbols' current values.
Outcome compare(TQMXExpr *solution, TQMXExpr *response, double sign, const SymbolValue &symbols);

} // namespace qmxmodular

// The value rules of expression evaluation on top of the Variant dispatch:
// the "simplify" step every arithmetic result passes, the complex power, and
// one binary operation of the expression language.
#pragma once

#include "expr/QMXExpr.h"

// A complex value whose imaginary part is negligible (|b| <= max(1e-9·|a|, 1e-9))
// becomes the real a; every other value is returned unchanged.
Variant qmxSimplify(Variant value);
// Principal value of base^exponent over the complex numbers; a zero base gives
// 1 for a zero exponent and 0 otherwise (negative exponents included).
Variant qmxComplexPower(const Variant &base, const Variant &exponent);
// One binary operation on two non-array values, before simplify.
Variant qmxApplyBinary(TQMXBinaryOp op, const Variant &left, const Variant &right);
// The binary operation with element-wise arrays and simplify.
Variant qmxEvaluateBinary(TQMXBinaryOp op, const Variant &left, const Variant &right);

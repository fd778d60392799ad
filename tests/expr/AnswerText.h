// An expression's answer as a text for comparing answers in tests: kinds
// and every bit of a number told apart, the sign of a zero included, and an
// error as its message.
#pragma once

#include "expr/QMXValueKinds.h"
#include "platform/variant/Variant.h"

#include <QString>

#include <cmath>

namespace answertext {

// With `zeroSigned` false, -0 and 0 read alike.
inline QString number(double x, bool zeroSigned = true)
{
    if (x == 0)
        return zeroSigned && std::signbit(x) ? QStringLiteral("-0") : QStringLiteral("0");
    return QString::number(x, 'g', 17);
}

inline QString describe(const Variant &v, bool zeroSigned = true)
{
    QString text = v.typeName() + QLatin1Char(':');
    if (const TQMXData *data = VarQMXDataPayload(v))
        return text + v.toString() + QLatin1Char('=') + number(data->Number, zeroSigned);
    if (v.type() == VarType::Double)
        return text + number(v.toDouble(), zeroSigned);
    return text + v.toString();
}

template <class F> QString answer(F &&evaluate)
{
    try {
        return evaluate();
    } catch (const QbException &e) {
        return QStringLiteral("!") + e.message();
    }
}

} // namespace answertext

#include "problem/QMXTolerance.h"

#include "expr/QMXExpression.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "utils/KXStrUtils.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

const char *const kBelowZero = "is below 0";
const char *const kTooWide = "is so wide it accepts every answer";

// Whether the text is a number written in digits (with a decimal point and
// an exponent, as "2.5E-3") whose size lies past the range of numbers: its
// first digit other than 0 stands more than 308 places before the point.
bool numberPastRange(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const QString digits = m.captured(1) + m.captured(2);
    const qsizetype first = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    if (first < 0)
        return false; // no digit, or zero
    // The power of ten of that digit.
    qint64 power = m.capturedLength(1) - 1 - first;
    if (const QString exponent = m.captured(3); !exponent.isEmpty()) {
        // An exponent of more than 12 digits is past the range either way.
        if (exponent.size() > 13)
            return !exponent.startsWith(u'-');
        power += exponent.toLongLong();
    }
    return power > 308;
}

} // namespace

std::optional<double> NumberOfValue(const Variant &value)
{
    if (value.isEmpty() || value.isNull())
        return std::nullopt;
    double number = 0;
    if (value.isString()) {
        if (!TryStrToFloat(value.toString().trimmed(), number))
            return std::nullopt;
    } else {
        try {
            number = value.toDouble();
        } catch (const std::exception &) {
            return std::nullopt; // an array, a pair
        }
    }
    if (std::isnan(number))
        return std::nullopt;
    return number;
}

TQMXTolerance ReadTolerance(const QString &text, const std::function<Variant()> &evaluate)
{
    TQMXTolerance tolerance;
    if (numberPastRange(text)) {
        tolerance.Fault = QLatin1String(text.trimmed().startsWith(u'-') ? kBelowZero : kTooWide);
        return tolerance;
    }
    std::optional<double> number;
    try {
        number = NumberOfValue(evaluate());
    } catch (const std::exception &) {
    }
    if (!number) {
        tolerance.Fault = QStringLiteral("is not a number");
        tolerance.NotANumber = true;
    } else if (std::isinf(*number)) {
        tolerance.Fault = QLatin1String(kTooWide);
    } else if (*number < 0) {
        tolerance.Fault = QLatin1String(kBelowZero);
    } else {
        tolerance.Value = *number;
    }
    return tolerance;
}

QString ToleranceLoadFault(IQMXExprContext *context, const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    const TQMXTolerance tolerance = ReadTolerance(text, [context, &text]() -> Variant {
        const auto expression = TQMXExpression::CreateWithText(context, text);
        expression->Parse();
        // A value of the problem's is known only once the values are drawn.
        if (qmxTakesOutsideValues(expression->Tree()))
            return Variant(0.0);
        return expression->Evaluate();
    });
    return tolerance.NotANumber ? QString() : tolerance.Fault;
}

QString CheckToleranceAttribute(TQMXNamedObject &object, const QString &value)
{
    TQMXProblem *problem = object.Problem();
    const QString fault = problem ? ToleranceLoadFault(problem->ExprContext(), value) : QString();
    return fault.isEmpty() ? fault : QStringLiteral("%1; %2.").arg(fault, QLatin1String(kNoToleranceUsed));
}

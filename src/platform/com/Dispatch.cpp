/*
 * Converts QVariant values to the types of automation parameters, and turns values and type tags
 * into text. coerce chooses by the target type; Short and Long go through toInteger with the
 * target's range, and text meant as a number goes through parseNumber. A value with no conversion
 * gives a type mismatch and one out of range an overflow, and in both cases the output is left
 * untouched. The conversions do not depend on the user's locale.
 */
#include "platform/com/Dispatch.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>

namespace Automation {
namespace {

// Bool is left out because callers treat it apart: as a number true is -1, not 1.
bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isRealType(int typeId) { return typeId == QMetaType::Double || typeId == QMetaType::Float; }

// Parses decimal text the way automation does, independent of the locale:
// an integer first, then a real.
bool parseNumber(const QString &text, double *value)
{
    const QByteArray s = text.trimmed().toLatin1();
    if (s.isEmpty())
        return false;
    const char *b = s.constData();
    const char *e = b + s.size();
    // from_chars accepts a minus sign but no plus, so "+5" is parsed from the "5".
    if (*b == '+')
        ++b;
    double d = 0;
    auto [p, ec] = std::from_chars(b, e, d);
    // The whole text must be used: "12abc" stops at the "a" and fails. "inf" and "nan" do parse,
    // and are refused by isfinite.
    if (ec != std::errc() || p != e || !std::isfinite(d))
        return false;
    *value = d;
    return true;
}

HResult toInteger(const QVariant &in, long long lo, long long hi, long long *out)
{
    const int t = in.typeId();
    double d = 0;
    // An empty variant counts as 0, whereas blank text fails in parseNumber and is a type
    // mismatch.
    if (!in.isValid() || in.isNull()) {
        *out = 0;
        return S_OK;
    }
    if (t == QMetaType::Bool) {
        *out = in.toBool() ? -1 : 0;
        return S_OK;
    }
    if (isIntegerType(t)) {
        // Compared as unsigned, since a value above the signed maximum would turn negative in
        // toLongLong. The smaller unsigned types fit and take the signed path.
        if (t == QMetaType::ULongLong || t == QMetaType::ULong || t == QMetaType::UInt) {
            const qulonglong u = in.toULongLong();
            if (u > static_cast<qulonglong>(hi))
                return DISP_E_OVERFLOW;
            *out = static_cast<long long>(u);
            return S_OK;
        }
        const long long v = in.toLongLong();
        if (v < lo || v > hi)
            return DISP_E_OVERFLOW;
        *out = v;
        return S_OK;
    }
    if (isRealType(t))
        d = in.toDouble();
    else if (t == QMetaType::QString || t == QMetaType::QByteArray) {
        if (!parseNumber(in.toString(), &d))
            return DISP_E_TYPEMISMATCH;
    } else
        return DISP_E_TYPEMISMATCH;
    // NaN has to stop here: both range comparisons below are false for it, and it would reach the
    // cast.
    if (!std::isfinite(d))
        return DISP_E_OVERFLOW;
    // Rounding comes before the range check. For Short, 2.5 gives 2 and 3.5 gives 4; 32767.4 still
    // fits, but 32767.5 becomes 32768 and overflows.
    const double r = std::nearbyint(d); // round half to even under the default mode
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi))
        return DISP_E_OVERFLOW;
    *out = static_cast<long long>(r);
    return S_OK;
}

} // namespace

QVariant fromBool(bool value) { return QVariant::fromValue<short>(value ? VARIANT_TRUE : VARIANT_FALSE); }

// Expects the result of coerce to Bool; the raw text "true" would read as 0 here.
bool toBool(const QVariant &coerced) { return coerced.toInt() != 0; }

HResult coerce(const QVariant &in, AutoType type, QVariant *out)
{
    const int t = in.typeId();
    switch (type) {
    case AutoType::Void:
    case AutoType::Variant:
        *out = in;
        return S_OK;
    // The result is a short, -1 or 0. Text is tried as the words true and false first, then as a
    // number, so "0.5" is true.
    case AutoType::Bool: {
        if (t == QMetaType::QString || t == QMetaType::QByteArray) {
            const QString s = in.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                *out = fromBool(true);
                return S_OK;
            }
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                *out = fromBool(false);
                return S_OK;
            }
            double d = 0;
            if (!parseNumber(s, &d))
                return DISP_E_TYPEMISMATCH;
            *out = fromBool(d != 0);
            return S_OK;
        }
        if (t == QMetaType::Bool) {
            *out = fromBool(in.toBool());
            return S_OK;
        }
        // Tested without toInteger, which would round 0.3 to 0 and make it false.
        if (isRealType(t)) {
            *out = fromBool(in.toDouble() != 0);
            return S_OK;
        }
        long long v = 0;
        const HResult hr = toInteger(in, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), &v);
        if (failed(hr))
            return hr;
        *out = fromBool(v != 0);
        return S_OK;
    }
    case AutoType::Short: {
        long long v = 0;
        const HResult hr = toInteger(in, std::numeric_limits<short>::min(), std::numeric_limits<short>::max(), &v);
        if (succeeded(hr))
            *out = QVariant::fromValue<short>(static_cast<short>(v));
        return hr;
    }
    case AutoType::Long: {
        long long v = 0;
        const HResult hr = toInteger(in, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &v);
        if (succeeded(hr))
            *out = QVariant::fromValue<qint32>(static_cast<qint32>(v));
        return hr;
    }
    // A Bool becomes a word here, but one already made by fromBool is a short and becomes "-1".
    // Reals use the fewest digits that read back the same, so 0.1 stays "0.1".
    case AutoType::Text:
        if (t == QMetaType::Bool)
            *out = in.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (!in.isValid() || in.isNull())
            *out = QString();
        else if (isRealType(t))
            *out = QLocale::c().toString(in.toDouble(), 'g', QLocale::FloatingPointShortest);
        else if (isIntegerType(t) || t == QMetaType::QString || t == QMetaType::QByteArray)
            *out = in.toString();
        else
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

// Unlike coerce to Text, this gives a Bool as "-1" or "0" and reports no failure.
QString valueText(const QVariant &value)
{
    const int t = value.typeId();
    if (t == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (isRealType(t))
        return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

const char *typeName(AutoType type)
{
    switch (type) {
    case AutoType::Void: return "void";
    case AutoType::Bool: return "boolean";
    case AutoType::Short: return "short";
    case AutoType::Long: return "long";
    case AutoType::Text: return "text";
    case AutoType::Variant: return "variant";
    }
    return "?";
}

} // namespace Automation

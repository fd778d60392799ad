/*
 * Implements a value that keeps its kind beside one member in shared storage, with its
 * conversions, arithmetic and comparisons. binary and compare are the entries for two operands: a
 * custom kind is asked first, through its promotion and operator hooks, and the built-in rules
 * take what is left. Those rules settle Null, arrays and complex numbers before texts, integers
 * and reals, and that order decides mixed cases. Conversions that cannot be made, and integers out
 * of range, leave as exceptions. String, Array and Custom members are built and destroyed by hand
 * in copyOwned, takeOwned and releaseOwned.
 */
#include "platform/variant/Variant.h"

#include "platform/fp/Fp.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

// A value is its kind and one member of eight bytes or, for the largest (a
// custom kind's hook and shared payload), of 24: values are copied and kept
// in arrays by the million, so a larger member is a choice to make here, not
// by accident.
static_assert(sizeof(Variant) == 32);
// owns() tells what a value owns by its kind's place: every kind before
// String owns nothing; String, Array and Custom own a share; Complex, among
// them, owns nothing.
static_assert(VarType::Empty < VarType::String && VarType::Null < VarType::String && VarType::Bool < VarType::String &&
              VarType::Int < VarType::String && VarType::Int64 < VarType::String &&
              VarType::Double < VarType::String && VarType::Array > VarType::String &&
              VarType::Complex > VarType::String && VarType::Custom > VarType::String);

namespace {

const char *const kInvalidOp = "Invalid variant operation";
const char *const kOverflow = "Arithmetic overflow";

// A static inside a function is built at the first call, so kinds can register from static
// initialisers elsewhere, whatever their order.
std::vector<VariantKind *> &kindRegistry()
{
    static std::vector<VariantKind *> kinds;
    return kinds;
}

bool fitsInt32(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// A result is Int64 when the caller asks for it or when 32 bits cannot hold it: 5 becomes an Int,
// or an Int64 if wide is set.
Variant intResult(long long v, bool wide)
{
    if (!wide && fitsInt32(v))
        return Variant(int(v));
    return Variant(v);
}

// Kinds that take part in integer arithmetic as integers.
bool isIntLike(const Variant &v)
{
    // Empty counts as 0. A text is not among these, so "2" + 3 is added as reals and gives the
    // Double 5.
    return v.isInteger() || v.type() == VarType::Bool || v.type() == VarType::Empty;
}

Variant complexBinary(VarOp op, std::complex<double> a, std::complex<double> b)
{
    switch (op) {
    case VarOp::Add: return Variant(a + b);
    case VarOp::Sub: return Variant(a - b);
    case VarOp::Mul: return Variant(a * b);
    case VarOp::Div:
        // The divisor is tested before dividing, and 0/0 is told apart from any other value over
        // 0, as the two raise different errors.
        if (b == std::complex<double>(0, 0)) {
            if (a == std::complex<double>(0, 0))
                Fp::raiseInvalidOp();
            Fp::raiseZeroDivide();
        }
        return Variant(a / b);
    default: variantRaiseInvalidOp();
    }
}

bool complexEqual(std::complex<double> a, std::complex<double> b)
{
    // Exact equality goes first because equal infinities differ by NaN, which would fail the
    // tolerance test. The tolerance is relative to the smaller magnitude, so it is 0 when either
    // side is 0.
    if (a == b)
        return true;
    const double tol = 1e-8 * std::min(std::abs(a), std::abs(b));
    return std::abs(a - b) <= tol;
}

// Built-in arithmetic (no custom operand).
Variant builtinBinary(VarOp op, const Variant &l, const Variant &r)
{
    // Tested before the array check, so Null with an array gives Null and not an error.
    if (l.isNull() || r.isNull())
        return Variant::null();
    if (l.isArray() || r.isArray())
        variantRaiseInvalidOp();
    if (l.isComplex() || r.isComplex())
        return complexBinary(op, l.toComplex(), r.toComplex());

    // Empty beside a text reads as an empty text: Empty + "ab" is "ab". Two Empties are not
    // joined; they go on to the integer sum and give 0. Only Add joins texts: "2" + "3" is "23",
    // while "2" - "3" is computed on numbers.
    const bool ls = l.isString() || l.isEmpty();
    const bool rs = r.isString() || r.isEmpty();
    if (op == VarOp::Add && ls && rs && (l.isString() || r.isString()))
        return Variant(l.toString() + r.toString());

    switch (op) {
    case VarOp::Add:
    case VarOp::Sub:
    case VarOp::Mul: {
        if (isIntLike(l) && isIntLike(r)) {
            const long long a = l.toInt64(), b = r.toInt64();
            // The sum is made in 64 bits and then held to the operands' width. Two Ints,
            // 2147483647 + 1, pass 32 bits and become the Double 2147483648; with one Int64
            // operand the same sum stays an Int64.
            const bool wide = l.type() == VarType::Int64 || r.type() == VarType::Int64;
            long long res = 0;
            bool overflow = op == VarOp::Add   ? __builtin_add_overflow(a, b, &res)
                            : op == VarOp::Sub ? __builtin_sub_overflow(a, b, &res)
                                               : __builtin_mul_overflow(a, b, &res);
            if (!overflow && (wide || fitsInt32(res)))
                return intResult(res, wide);
            // An integer result beyond its width is computed as a real.
        }
        const double a = l.toDouble(), b = r.toDouble();
        return Variant(op == VarOp::Add ? Fp::add(a, b) : op == VarOp::Sub ? Fp::sub(a, b) : Fp::mul(a, b));
    }
    case VarOp::Div: return Variant(Fp::div(l.toDouble(), r.toDouble()));
    case VarOp::IntDiv:
    case VarOp::Mod: {
        const bool wide = l.type() == VarType::Int64 || r.type() == VarType::Int64;
        // Reals and texts are rounded to integers before the operation, halves to even, so 7.5 div
        // 2 divides 8 by 2.
        const long long a = l.toInt64(), b = r.toInt64();
        // The quotient would be 2^63, one more than 64 bits can hold, and the machine division may
        // trap on it.
        if (op == VarOp::IntDiv && a == LLONG_MIN && b == -1)
            throw EVariantOverflow(QString::fromLatin1(kOverflow));
        // The remainder by -1 is 0 for every integer; answering it here avoids LLONG_MIN % -1,
        // which C++ leaves undefined. Unlike a sum, a result beyond 32 bits becomes an Int64 here,
        // not a real.
        const long long res = op == VarOp::IntDiv ? Fp::idiv(a, b) : (b == -1 ? 0 : Fp::imod(a, b));
        return intResult(res, wide || !fitsInt32(res));
    }
    case VarOp::And:
    case VarOp::Or:
    case VarOp::Xor: {
        // Logic applies only between two Bools and gives a Bool. Other pairs are combined bit by
        // bit as integers, so 6 and 3 gives 2.
        if (l.type() == VarType::Bool && r.type() == VarType::Bool) {
            const bool a = l.toBool(), b = r.toBool();
            return Variant(op == VarOp::And ? (a && b) : op == VarOp::Or ? (a || b) : (a != b));
        }
        const bool wide = l.type() == VarType::Int64 || r.type() == VarType::Int64;
        const long long a = l.toInt64(), b = r.toInt64();
        const long long res = op == VarOp::And ? (a & b) : op == VarOp::Or ? (a | b) : (a ^ b);
        return intResult(res, wide || !fitsInt32(res));
    }
    case VarOp::Shl:
    case VarOp::Shr: {
        const long long a = l.toInt64(), b = r.toInt64();
        // C++ leaves shifts by a negative count or by 64 and more undefined, so these get a fixed
        // answer of 0.
        if (b < 0 || b > 63)
            return Variant(0);
        // Unsigned, so that a right shift brings in zeros instead of copies of the sign. The value
        // is widened first: -1 shr 1 gives 9223372036854775807 even when the operand was an Int.
        const auto ua = static_cast<unsigned long long>(a);
        const long long res = static_cast<long long>(op == VarOp::Shl ? ua << b : ua >> b);
        // The width follows the value alone, not the operands: an Int64 1 shl 3 gives the Int 8.
        return intResult(res, !fitsInt32(res));
    }
    default: variantRaiseInvalidOp();
    }
}

bool builtinCompare(VarOp op, const Variant &l, const Variant &r)
{
    // Two Nulls are equal and a Null differs from everything else, but an ordering test with a
    // Null is false, even <= between two Nulls.
    if (l.isNull() || r.isNull()) {
        const bool same = l.isNull() && r.isNull();
        if (op == VarOp::CmpEQ)
            return same;
        if (op == VarOp::CmpNE)
            return !same;
        return false;
    }
    if (l.isArray() || r.isArray()) {
        if (!(op == VarOp::CmpEQ || op == VarOp::CmpNE) || !l.isArray() || !r.isArray())
            variantRaiseInvalidOp();
        const auto &a = l.items(), &b = r.items();
        bool eq = a.size() == b.size();
        // Elements go through Variant::compare, so nested arrays and custom kinds follow their own
        // rules. The loop stops at the first difference, and arrays of different length are
        // unequal without a look at their elements.
        for (size_t i = 0; eq && i < a.size(); ++i)
            eq = Variant::compare(VarOp::CmpEQ, a[i], b[i]);
        return op == VarOp::CmpEQ ? eq : !eq;
    }
    if (l.isComplex() || r.isComplex()) {
        if (op != VarOp::CmpEQ && op != VarOp::CmpNE)
            variantRaiseInvalidOp();
        const bool eq = complexEqual(l.toComplex(), r.toComplex());
        return op == VarOp::CmpEQ ? eq : !eq;
    }
    return fromThreeWay(op, Variant::compareBuiltin(l, r));
}

int threeWayDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        Fp::raiseInvalidOp();
    // Equal infinities must be caught here, as their difference is NaN and fails the test below.
    // For finite reals 1000 and 1000.000001 count as equal: they differ by 0.000001, and the
    // tolerance is 0.00001.
    if (a == b)
        return 0;
    // Reals are equal within a relative 1e-8 of the smaller magnitude; so a
    // comparison with 0 is exact.
    if (std::fabs(a - b) <= 1e-8 * std::min(std::fabs(a), std::fabs(b)))
        return 0;
    return a < b ? -1 : 1;
}

} // namespace

bool fromThreeWay(VarOp op, int c)
{
    switch (op) {
    case VarOp::CmpEQ: return c == 0;
    case VarOp::CmpNE: return c != 0;
    case VarOp::CmpLT: return c < 0;
    case VarOp::CmpLE: return c <= 0;
    case VarOp::CmpGT: return c > 0;
    case VarOp::CmpGE: return c >= 0;
    default: variantRaiseInvalidOp();
    }
}

void variantRaiseInvalidOp() { throw EVariantInvalidOp(QString::fromLatin1(kInvalidOp)); }

void variantRaiseCast(VarType from, VarType to)
{
    throw EVariantTypeCast(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                               .arg(Variant::typeName(from), Variant::typeName(to)));
}

// Writes a real without an exponent. to_chars supplies the digits and the exponent, and the digits
// are then laid out around the point: 1234.5 comes as 1.2345e+03, so the point goes after the
// fourth digit; 0.00012 comes as 1.2e-04, so three zeros follow "0." before 12. With significant
// at 0 or below, the digits are the fewest that read back as the same double.
QString variantPlainText(double d, int significant)
{
    if (std::isnan(d))
        return QStringLiteral("NAN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (d == 0)
        return QStringLiteral("0"); // -0 too: a zero is shown without a sign
    // The digits and the exponent from the scientific form ("d.ddde-05"),
    // then written out around the point.
    char sci[64];
    const double mag = std::fabs(d);
    // In scientific form the precision counts the digits after the point, hence one less than the
    // significant digits: 3 of them ask for a precision of 2.
    const auto res = significant > 0
                         ? std::to_chars(sci, sci + sizeof sci, mag, std::chars_format::scientific,
                                         std::clamp(significant, 1, 17) - 1)
                         : std::to_chars(sci, sci + sizeof sci, mag, std::chars_format::scientific);
    const char *e = std::find(sci, res.ptr, 'e');
    int exp = 0;
    // from_chars takes a minus but no plus, so the sign of "e+03" is stepped over and that of
    // "e-05" is kept.
    std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exp);
    char digits[20];
    int n = 0;
    for (const char *p = sci; p < e && n < int(sizeof digits); ++p)
        if (*p != '.')
            digits[n++] = *p;
    // Trailing zeros go, but one digit stays. Zeros that belong before the point are put back
    // below: 1500 shrinks to the digits 15 and is padded to 1500 again.
    while (n > 1 && digits[n - 1] == '0')
        --n;
    // At most 17 digits and a point 324 places away: the text fits.
    char out[400];
    int k = 0;
    if (d < 0)
        out[k++] = '-';
    if (exp < 0) {
        out[k++] = '0';
        out[k++] = '.';
        for (int i = 1; i < -exp; ++i)
            out[k++] = '0';
        for (int i = 0; i < n; ++i)
            out[k++] = digits[i];
    } else {
        // Runs until both the integer part and the digits are used up: digits 15 with exponent 3
        // need two zeros of padding, digits 12345 with exponent 1 give 12.345.
        for (int i = 0; i <= exp || i < n; ++i) {
            if (i == exp + 1)
                out[k++] = '.';
            out[k++] = i < n ? digits[i] : '0';
        }
    }
    return QString::fromLatin1(out, k);
}

QString variantNumberText(double d) { return variantPlainText(d, 0); }

std::optional<double> variantParseNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 400)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(t.size());
    for (QChar ch : t) {
        const char16_t c = ch.unicode();
        // Besides other stray characters this keeps out "inf" and "nan", which from_chars would
        // accept as numbers.
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::nullopt;
        bytes.append(char(c));
    }
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    if (*first == '+')
        ++first;
    double value = 0;
    auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the double range: an infinity of the right sign, or zero.
        const bool neg = *first == '-';
        const bool tiny = bytes.contains("e-") || bytes.contains("E-");
        return tiny ? (neg ? -0.0 : 0.0) : (neg ? -INFINITY : INFINITY);
    }
    // The whole text must be a number: in "12e" the parse stops after 12, leaves the e unread and
    // the text is refused.
    if (res.ec != std::errc() || res.ptr != last)
        return std::nullopt;
    return value;
}

long long variantRoundToInt64(double d)
{
    // The range is tested before the cast, which is undefined outside it. The upper bound is
    // strict because 2^63 is a double but no long long; the lower bound, -2^63, is both.
    if (std::isnan(d) || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw EVariantOverflow(QString::fromLatin1(kOverflow));
    return static_cast<long long>(std::nearbyint(d)); // default rounding: halves to even
}

Variant::Variant(const QString &s) : m_type(VarType::String), m_s(s) {}
Variant::Variant(const char *s) : m_type(VarType::String), m_s(QString::fromUtf8(s)) {}
Variant::Variant(VariantArray items) : m_type(VarType::Array), m_array(std::make_shared<VariantArray>(std::move(items))) {}
Variant::Variant(std::complex<double> c) : m_type(VarType::Complex), m_c(c) {}
Variant::Variant(const VariantKind *kind, std::unique_ptr<VariantPayload> payload)
    : m_type(VarType::Custom), m_custom{kind, std::move(payload)}
{
}

Variant Variant::shared(const VariantKind *kind, std::shared_ptr<const VariantPayload> payload)
{
    // A fresh Variant is Empty and owns nothing, so the member can be built in its storage without
    // destroying anything first.
    Variant v;
    v.m_type = VarType::Custom;
    new (&v.m_custom) Custom{kind, std::move(payload)};
    return v;
}

// Builds the member in raw storage, so this value must hold no live one at the call. m_type is not
// set here. An array is shared, not duplicated; the non-const items() separates the copies when
// one is about to change.
void Variant::copyOwned(const Variant &other) noexcept
{
    switch (other.m_type) {
    case VarType::String: new (&m_s) QString(other.m_s); break;
    case VarType::Array: new (&m_array) std::shared_ptr<VariantArray>(other.m_array); break;
    case VarType::Custom: new (&m_custom) Custom(other.m_custom); break;
    default: break;
    }
}

// Moves the member over, which spares the share count a round trip. A moved-from member is still
// an object that needs its destructor, hence the release of the source at the end.
void Variant::takeOwned(Variant &other) noexcept
{
    switch (other.m_type) {
    case VarType::String: new (&m_s) QString(std::move(other.m_s)); break;
    case VarType::Array: new (&m_array) std::shared_ptr<VariantArray>(std::move(other.m_array)); break;
    case VarType::Custom: new (&m_custom) Custom(std::move(other.m_custom)); break;
    default: break;
    }
    other.release();
}

// Ends the member's life but leaves m_type as it was. A second call without a new kind or member
// in between would destroy the same object twice.
void Variant::releaseOwned() noexcept
{
    switch (m_type) {
    case VarType::String: m_s.~QString(); break;
    case VarType::Array: m_array.~shared_ptr(); break;
    case VarType::Custom: m_custom.~Custom(); break;
    default: break;
    }
}

Variant Variant::null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

const VariantArray &Variant::items() const
{
    if (m_type != VarType::Array || !m_array)
        variantRaiseInvalidOp();
    return *m_array;
}

VariantArray &Variant::items()
{
    if (m_type != VarType::Array || !m_array)
        variantRaiseInvalidOp();
    // Copy on write: an array that other values share is cloned before a reference for changing it
    // is given out, so they do not see the change. The clone is one level deep, nested arrays
    // staying shared until their own items() is called. Even a mere read through this overload
    // pays for the clone; the const one does not.
    if (m_array.use_count() > 1)
        m_array = std::make_shared<VariantArray>(*m_array);
    return *m_array;
}

QString Variant::typeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Bool: return QStringLiteral("Boolean");
    case VarType::Int: return QStringLiteral("Integer");
    case VarType::Int64: return QStringLiteral("Int64");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::String: return QStringLiteral("String");
    case VarType::Array: return QStringLiteral("Array");
    case VarType::Complex: return QStringLiteral("Complex");
    case VarType::Custom: return QStringLiteral("Custom");
    }
    return QStringLiteral("Unknown");
}

QString Variant::typeName() const
{
    if (m_type == VarType::Custom && m_custom.kind)
        return m_custom.kind->name();
    return typeName(m_type);
}

// Null and Array have no numeric reading and raise the cast error, as does a text that spells no
// number. A custom kind's answer is converted once more, so its hook may return another kind that
// converts to a real.
double Variant::toDoubleOther() const
{
    switch (m_type) {
    case VarType::Empty: return 0.0;
    case VarType::Bool:
    case VarType::Int:
    case VarType::Int64: return double(m_i);
    case VarType::Double: return m_d;
    case VarType::String: {
        if (auto v = variantParseNumber(m_s))
            return *v;
        variantRaiseCast(m_type, VarType::Double);
    }
    case VarType::Complex:
        if (m_c.imag() == 0.0)
            return m_c.real();
        variantRaiseCast(m_type, VarType::Double);
    case VarType::Custom: return m_custom.kind->castTo(*this, VarType::Double).toDouble();
    default: variantRaiseCast(m_type, VarType::Double);
    }
}

long long Variant::toInt64() const
{
    switch (m_type) {
    case VarType::Empty: return 0;
    case VarType::Bool:
    case VarType::Int:
    case VarType::Int64: return m_i;
    // Everything else passes through a real, which is exact only up to 2^53: the text
    // "9007199254740993" comes out as 9007199254740992.
    default: return variantRoundToInt64(toDouble());
    }
}

int Variant::toInt() const
{
    const long long v = toInt64();
    if (!fitsInt32(v))
        throw EVariantOverflow(QString::fromLatin1(kOverflow));
    return int(v);
}

bool Variant::toBool() const
{
    switch (m_type) {
    case VarType::Empty: return false;
    case VarType::Bool:
    case VarType::Int:
    case VarType::Int64: return m_i != 0;
    case VarType::Double: return m_d != 0.0;
    // "true" and "false" are accepted in any case and with spaces around them, then numbers, where
    // nonzero is true. Other texts, the empty one included, raise the cast error.
    case VarType::String: {
        const QString t = m_s.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (auto v = variantParseNumber(t))
            return *v != 0.0;
        variantRaiseCast(m_type, VarType::Bool);
    }
    case VarType::Custom: return m_custom.kind->castTo(*this, VarType::Bool).toBool();
    default: variantRaiseCast(m_type, VarType::Bool);
    }
}

QString Variant::toString() const
{
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null: return QString();
    case VarType::Bool: return m_i ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Int:
    case VarType::Int64: return QString::number(m_i);
    case VarType::Double: return variantNumberText(m_d);
    case VarType::String: return m_s;
    // A zero real part is left out, and so is an imaginary magnitude of 1: 3-2i gives "3 - 2i",
    // 0-1i gives "-i". After a real part the sign stands between spaces, so only the magnitude is
    // written behind it.
    case VarType::Complex: {
        const double im = m_c.imag();
        if (im == 0.0)
            return variantNumberText(m_c.real());
        QString s = m_c.real() == 0.0 ? QString() : variantNumberText(m_c.real());
        if (!s.isEmpty())
            s += im < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ");
        else if (im < 0)
            s += QLatin1Char('-');
        const double mag = std::fabs(im);
        if (mag != 1.0)
            s += variantNumberText(mag);
        return s + QLatin1Char('i');
    }
    case VarType::Custom: return m_custom.kind->castTo(*this, VarType::String).toString();
    default: variantRaiseCast(m_type, VarType::String);
    }
}

std::complex<double> Variant::toComplex() const
{
    if (m_type == VarType::Complex)
        return m_c;
    return {toDouble(), 0.0};
}

Variant Variant::castTo(VarType target) const
{
    // Custom is excluded because two values of that type can belong to different kinds; their hook
    // has to decide.
    if (target == m_type && target != VarType::Custom)
        return *this;
    if (m_type == VarType::Custom)
        return m_custom.kind->castTo(*this, target);
    switch (target) {
    case VarType::Empty: return Variant();
    case VarType::Null: return null();
    case VarType::Bool: return Variant(toBool());
    case VarType::Int: return Variant(toInt());
    case VarType::Int64: return Variant(toInt64());
    case VarType::Double: return Variant(toDouble());
    case VarType::String: return Variant(toString());
    case VarType::Complex: return Variant(toComplex());
    default: variantRaiseCast(m_type, target);
    }
}

void Variant::registerKind(VariantKind *kind)
{
    auto &reg = kindRegistry();
    // The code follows the order of registration, 0x100 for the first kind and 0x101 for the next,
    // so it identifies a kind only as long as that order holds. The registry keeps the bare
    // pointer, and the kind must stay alive.
    kind->m_code = 0x100 + int(reg.size());
    reg.push_back(kind);
}

Variant Variant::binary(VarOp op, const Variant &l, const Variant &r)
{
    if (isCompareOp(op))
        return Variant(compare(op, l, r));
    // The left kind goes first: operands of one kind go straight to its hook, otherwise it may
    // promote the right one. If it declines, a complex right operand still works through
    // toComplex, a built-in one is refused, and one of another custom kind gets its own turn
    // below.
    if (l.isCustom()) {
        if (r.isKind(l.m_custom.kind))
            return l.m_custom.kind->binaryOp(op, l, r);
        if (auto pr = l.m_custom.kind->promoteRight(op, l, r))
            return l.m_custom.kind->binaryOp(op, l, *pr);
        if (r.isComplex())
            return complexBinary(op, l.toComplex(), r.toComplex());
        if (!r.isCustom())
            variantRaiseInvalidOp();
    }
    if (r.isCustom()) {
        // The right kind may lift the left operand to itself or turn the pair into something else.
        // If the right one is still custom without a match, the operation is refused; this keeps
        // the call below from coming back here with the same pair.
        auto [l2, r2] = r.m_custom.kind->promoteLeft(op, l, r);
        if (l2.isKind(r.m_custom.kind))
            return r.m_custom.kind->binaryOp(op, l2, r2);
        if (r2.isCustom())
            variantRaiseInvalidOp();
        return binary(op, l2, r2);
    }
    return builtinBinary(op, l, r);
}

bool Variant::compare(VarOp op, const Variant &l, const Variant &r)
{
    if (!isCompareOp(op))
        variantRaiseInvalidOp();
    // The same order of promotion as in binary. The two have to stay in step, or a pair of kinds
    // could be added but not compared.
    if (l.isCustom()) {
        if (r.isKind(l.m_custom.kind))
            return l.m_custom.kind->compareOp(op, l, r);
        if (auto pr = l.m_custom.kind->promoteRight(op, l, r))
            return l.m_custom.kind->compareOp(op, l, *pr);
        if (r.isComplex())
            return builtinCompare(op, Variant(l.toComplex()), r);
        if (!r.isCustom())
            variantRaiseInvalidOp();
    }
    if (r.isCustom()) {
        auto [l2, r2] = r.m_custom.kind->promoteLeft(op, l, r);
        if (l2.isKind(r.m_custom.kind))
            return r.m_custom.kind->compareOp(op, l2, r2);
        if (r2.isCustom())
            variantRaiseInvalidOp();
        return compare(op, l2, r2);
    }
    return builtinCompare(op, l, r);
}

int Variant::compareBuiltin(const Variant &l, const Variant &r)
{
    const bool ls = l.isString(), rs = r.isString();
    // Two texts are compared as texts even if both spell numbers: "10" comes before "9", while
    // "10" against the number 9 is greater. Empty counts as an empty text here. The clamp is
    // needed because QString::compare promises only the sign of its result.
    if ((ls || l.isEmpty()) && (rs || r.isEmpty()) && (ls || rs))
        return std::clamp(l.toString().compare(r.toString()), -1, 1);
    if (ls || rs) {
        // A text against a number: compared as numbers when the text spells
        // one, else as texts.
        const Variant &s = ls ? l : r;
        if (auto v = variantParseNumber(s.m_s)) {
            const double other = (ls ? r : l).toDouble();
            return ls ? threeWayDouble(*v, other) : threeWayDouble(other, *v);
        }
        return std::clamp(l.toString().compare(r.toString()), -1, 1);
    }
    // Integers are compared exactly. As reals, 1000000000 and 1000000001 would fall within the
    // relative tolerance and count as equal.
    if (isIntLike(l) && isIntLike(r)) {
        const long long a = l.toInt64(), b = r.toInt64();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // compare has dealt with these kinds before it comes here, so the check serves callers that
    // use this method directly.
    if (l.isComplex() || r.isComplex() || l.isArray() || r.isArray() || l.isNull() || r.isNull() || l.isCustom() ||
        r.isCustom())
        variantRaiseInvalidOp();
    return threeWayDouble(l.toDouble(), r.toDouble());
}

Variant Variant::unary(VarOp op, const Variant &v)
{
    if (v.isCustom())
        return v.m_custom.kind->unaryOp(op, v);
    switch (v.m_type) {
    case VarType::Null: return null();
    case VarType::Array: variantRaiseInvalidOp();
    case VarType::Complex:
        if (op == VarOp::Neg)
            return Variant(-v.m_c);
        variantRaiseInvalidOp();
    default: break;
    }
    if (op == VarOp::Neg) {
        switch (v.m_type) {
        case VarType::Empty: return Variant(0);
        case VarType::Bool:
        // Negating the lowest Int, -2147483648, passes 32 bits, and intResult widens it to an
        // Int64.
        case VarType::Int: return intResult(-v.m_i, false);
        case VarType::Int64:
            // The lowest Int64 has no positive counterpart in 64 bits, so its negation is given as
            // a real.
            if (v.m_i == LLONG_MIN)
                return Variant(-double(v.m_i));
            return Variant(-v.m_i);
        default: return Variant(-v.toDouble());
        }
    }
    if (op == VarOp::Not) {
        switch (v.m_type) {
        case VarType::Bool: return Variant(!v.toBool());
        case VarType::String: {
            const QString t = v.m_s.trimmed();
            // A text that spells a number is inverted bit by bit, so "5" gives -6. One that does
            // not must read as a truth value: "true" gives False, and other words raise the cast
            // error in toBool.
            if (!variantParseNumber(t))
                return Variant(!v.toBool());
            return intResult(~v.toInt64(), false);
        }
        case VarType::Int64: return Variant(~v.m_i);
        // Reals are rounded first, halves to even: 2.5 becomes 2 and gives -3.
        default: return intResult(~v.toInt64(), false);
        }
    }
    variantRaiseInvalidOp();
}

Variant operator+(const Variant &a, const Variant &b) { return Variant::binary(VarOp::Add, a, b); }
Variant operator-(const Variant &a, const Variant &b) { return Variant::binary(VarOp::Sub, a, b); }
Variant operator*(const Variant &a, const Variant &b) { return Variant::binary(VarOp::Mul, a, b); }
Variant operator/(const Variant &a, const Variant &b) { return Variant::binary(VarOp::Div, a, b); }
Variant operator-(const Variant &a) { return Variant::unary(VarOp::Neg, a); }
// Follows compare, so reals within the tolerance are equal and a chain of equal neighbours can end
// in values that differ. It can also throw, for example for an array against a number.
bool operator==(const Variant &a, const Variant &b) { return Variant::compare(VarOp::CmpEQ, a, b); }

// Locale-free number text: fixed and scientific writing from the decimal
// digits of an extended real, and reading with "." as the decimal point.
#include "utils/KXStrUtils.h"

#include "utils/KXMath.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int kMaxDigits = 18; // significant digits the platform's conversion gives

// |v| = d0.d1d2...d17 x 10^exp, digits correctly rounded to 18 places.
struct Digits
{
    bool negative = false;
    std::array<char, kMaxDigits> digits{}; // '0'..'9'
    int exp = 0;
    bool isZero() const { return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; }); }
};

// Splits x into two halves of 32 significant bits each (Veltkamp), so that
// products of halves are exact in the 64-bit mantissa.
void split(long double x, long double &hi, long double &lo)
{
    const long double c = 4294967297.0L * x; // 2^32 + 1
    hi = c - (c - x);
    lo = x - hi;
}

// a * b as hi + lo, with hi the rounded product and lo its exact error (Dekker).
void twoProduct(long double a, long double b, long double &hi, long double &lo)
{
    hi = a * b;
    long double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

// 18-digit decomposition by scaling: |v| * 10^(17 - d) rounded to an integer
// in [1e17, 1e18). The product is carried exactly as hi + lo, so the digits
// are those of an exact conversion. Only for powers of ten that are exact
// (|17 - d| <= 27: values from 1e-10 to 1e45); false otherwise.
bool decomposeFast(long double a, Digits &d)
{
    constexpr long long kLow = 100000000000000000LL; // 1e17
    constexpr long long kHigh = kLow * 10;           // 1e18
    int exp = static_cast<int>(std::floor(std::ilogb(a) * 0.30102999566398119521L));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const long long shift = 17LL - exp;
        if (shift < -27 || shift > 27) // only then is the power of ten exact
            return false;
        long double hi, lo;
        if (shift >= 0) {
            // a * 10^shift = hi + lo exactly.
            twoProduct(a, KXMath::Pow10L(shift), hi, lo);
        } else {
            // a / 10^-shift = hi + lo: the quotient and its remainder over the divisor.
            const long double p = KXMath::Pow10L(-shift);
            hi = a / p;
            long double qh, ql;
            twoProduct(hi, p, qh, ql);
            lo = ((a - qh) - ql) / p;
        }
        long long n = std::llrint(hi); // hi < 2^63 here: it is below 1e19
        const long double rest = (hi - static_cast<long double>(n)) + lo;
        if (rest > 0.5L || (rest == 0.5L && (n & 1)))
            ++n;
        else if (rest < -0.5L || (rest == -0.5L && (n & 1)))
            --n;
        if (n > kHigh || (n == kHigh && hi < static_cast<long double>(kHigh) * 0.99L)) {
            ++exp;
            continue;
        }
        if (n == kHigh) {
            n = kLow; // rounded up to the next power of ten
            ++exp;
        } else if (n < kLow) {
            --exp;
            continue;
        }
        // n has exactly 18 digits here.
        std::to_chars(d.digits.data(), d.digits.data() + d.digits.size(), n);
        d.exp = exp;
        return true;
    }
    return false;
}

Digits decompose(long double v)
{
    Digits d;
    d.negative = std::signbit(v);
    if (v == 0) {
        d.digits.fill('0');
        return d;
    }
    if (decomposeFast(std::fabs(v), d))
        return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                                   kMaxDigits - 1);
    const std::string s(buf, res.ptr);
    // "d.ddddddddddddddddde+XX"
    const auto e = s.find('e');
    const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    std::copy_n(digits.begin(), std::min<std::size_t>(digits.size(), kMaxDigits), d.digits.begin());
    d.exp = std::stoi(s.substr(e + 1));
    if (d.isZero())
        d.exp = 0;
    return d;
}

// Adds one to the decimal number in `n` (digits only); true when it grew a digit.
template <class Text>
bool increment(Text &n)
{
    for (auto i = n.size(); i-- > 0;) {
        if (n[i] != '9') {
            ++n[i];
            return false;
        }
        n[i] = '0';
    }
    n.insert(n.begin(), '1');
    return true;
}

// For a syntactically valid number that does not fit a double: true when it
// is too large (rather than too small). Compares the decimal magnitude, the
// exponent read with saturation.
bool overflowsDouble(const std::string &s)
{
    const auto ePos = s.find('e');
    long long exp10 = 0;
    if (ePos != std::string::npos) {
        std::size_t k = ePos + 1;
        const bool neg = s[k] == '-';
        if (s[k] == '-' || s[k] == '+')
            ++k;
        for (; k < s.size(); ++k)
            exp10 = std::min(exp10 * 10 + (s[k] - '0'), 1000000000LL);
        if (neg)
            exp10 = -exp10;
    }
    // Digits of the mantissa before the first non-zero one, and where the point is.
    const std::string mant = s.substr(s[0] == '-' ? 1 : 0, ePos == std::string::npos ? std::string::npos
                                                                                      : ePos - (s[0] == '-'));
    const auto point = std::min(mant.find('.'), mant.size());
    const auto nz = mant.find_first_not_of("0.");
    if (nz == std::string::npos)
        return false;
    // Decimal exponent of the leading digit.
    const long long lead = nz < point ? static_cast<long long>(point - nz) - 1 : -static_cast<long long>(nz - point);
    return lead + exp10 > 0;
}

QString special(long double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString FormatFixed(long double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return special(value);
    decimals = std::max(decimals, 0);
    const Digits d = decompose(value);
    // n = round(|v| * 10^decimals) as a digit string. Both it and the text
    // are built in buffers on the stack for the usual sizes.
    const long long kept = static_cast<long long>(d.exp) + 1 + decimals;
    QVarLengthArray<char, 64> n;
    if (kept <= 0) {
        n.append((kept == 0 && d.digits[0] >= '5') ? '1' : '0');
    } else {
        n.append(d.digits.data(), static_cast<qsizetype>(std::min<long long>(kept, kMaxDigits)));
        if (kept > kMaxDigits)
            n.insert(n.cend(), static_cast<qsizetype>(kept - kMaxDigits), '0');
        else if (kept < kMaxDigits && d.digits[static_cast<std::size_t>(kept)] >= '5')
            increment(n);
    }
    const bool zero = std::all_of(n.cbegin(), n.cend(), [](char c) { return c == '0'; });
    if (n.size() < static_cast<qsizetype>(decimals) + 1)
        n.insert(n.cbegin(), static_cast<qsizetype>(decimals) + 1 - n.size(), '0');
    // Drop leading zeros of the integer part (keep one).
    qsizetype lead = 0;
    while (lead + 1 < n.size() - decimals && n[lead] == '0')
        ++lead;

    const qsizetype intLen = n.size() - lead - decimals;
    QVarLengthArray<char, 96> out;
    out.reserve(n.size() + n.size() / 3 + 2);
    if (d.negative && !zero)
        out.append('-');
    for (qsizetype i = 0; i < intLen; ++i) {
        if (thousands && i > 0 && (intLen - i) % 3 == 0)
            out.append(',');
        out.append(n[lead + i]);
    }
    if (decimals > 0) {
        out.append('.');
        out.append(n.data() + lead + intLen, decimals);
    }
    return QString::fromLatin1(out.data(), out.size());
}

QString FormatScientific(long double value, int precision, int expDigits)
{
    if (!std::isfinite(value))
        return special(value);
    precision = std::clamp(precision, 1, kMaxDigits);
    const Digits d = decompose(value);
    std::string n(d.digits.data(), static_cast<std::size_t>(precision));
    int exp = d.exp;
    const bool zero = d.isZero();
    if (precision < kMaxDigits && d.digits[static_cast<std::size_t>(precision)] >= '5' && increment(n)) {
        n.pop_back();
        ++exp;
    }
    std::string out;
    if (d.negative && !zero)
        out.push_back('-');
    out.push_back(n[0]);
    if (precision > 1) {
        out.push_back('.');
        out.append(n, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(exp < 0 ? '-' : '+');
    std::string e = std::to_string(std::abs(exp));
    if (static_cast<int>(e.size()) < expDigits)
        e.insert(0, static_cast<std::size_t>(expDigits) - e.size(), '0');
    out += e;
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

bool TryStrToFloat(const QString &text, double &value)
{
    // Syntax: [+|-] digits [. digits] [(e|E) [+|-] digits], at least one mantissa digit.
    const qsizetype len = text.size();
    if (len == 0 || len > 4096)
        return false;
    std::string s;
    s.reserve(static_cast<std::size_t>(len));
    qsizetype i = 0;
    if (text[i] == u'+' || text[i] == u'-') {
        if (text[i] == u'-')
            s.push_back('-');
        ++i;
    }
    bool mantissaDigit = false;
    auto isDigit = [&](qsizetype k) { return k < len && text[k] >= u'0' && text[k] <= u'9'; };
    while (isDigit(i)) {
        s.push_back(char(text[i++].unicode()));
        mantissaDigit = true;
    }
    if (i < len && text[i] == u'.') {
        s.push_back('.');
        ++i;
        while (isDigit(i)) {
            s.push_back(char(text[i++].unicode()));
            mantissaDigit = true;
        }
    }
    if (!mantissaDigit)
        return false;
    if (i < len && (text[i] == u'e' || text[i] == u'E')) {
        s.push_back('e');
        ++i;
        if (i < len && (text[i] == u'+' || text[i] == u'-'))
            s.push_back(char(text[i++].unicode()));
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            s.push_back(char(text[i++].unicode()));
    }
    if (i != len)
        return false;

    double v = 0;
    const char *first = s.data();
    const char *last = first + s.size();
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        v = overflowsDouble(s) ? std::numeric_limits<double>::infinity() : 0.0;
        if (s[0] == '-')
            v = -v;
    } else if (res.ec != std::errc() || res.ptr != last) {
        return false;
    }
    value = v;
    return true;
}

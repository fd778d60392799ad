// Number masks: parsing a mask, formatting by it and reading the result back;
// significant-digit formatting; the US format settings record.
#include "utils/KXStrUtils.h"

#include "utils/KXMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

QChar CurrencySymbol(TCurrencyType currency)
{
    switch (currency) {
    case currPound:
        return QChar(0x00A3);
    case currEuro:
        return QChar(0x20AC);
    case currYen:
        return QChar(0x00A5);
    case currDollar:
        break;
    }
    return QChar(u'$');
}

void ParseNumberMask(const QString &mask, TNumberMaskInfo &info)
{
    info = TNumberMaskInfo();
    // One pass finds the first "." and "E" and the marks anywhere; the
    // places are then counted between them.
    const qsizetype n = mask.size();
    const char16_t *m = reinterpret_cast<const char16_t *>(mask.constData());
    qsizetype dot = -1, exp = -1;
    bool open = false, close = false;
    for (qsizetype i = 0; i < n; ++i) {
        switch (m[i]) {
        case u'.': if (dot < 0) dot = i; break;
        case u'E': if (exp < 0) exp = i; break;
        case u',': info.Thousands = true; break;
        case u'$': info.Currency = true; break;
        case u'(': open = true; break;
        case u')': close = true; break;
        default: break;
        }
    }
    qsizetype intEnd = n;
    if (dot >= 0)
        intEnd = dot;
    if (exp >= 0)
        intEnd = std::min(intEnd, exp);
    for (qsizetype i = 0; i < intEnd; ++i)
        info.IntDigits += m[i] == u'#';
    if (dot >= 0) {
        // Up to the first "E" after the point.
        for (qsizetype i = dot + 1; i < n && m[i] != u'E'; ++i) {
            if (m[i] == u'#') {
                ++info.Decimals;
                ++info.FixedDecimals;
            } else if (m[i] == u'-') {
                ++info.Decimals;
            }
        }
    }
    if (exp >= 0) {
        info.Exponent = true;
        for (qsizetype i = exp + 1; i < n; ++i)
            info.ExpDigits += m[i] == u'#';
    }
    info.Parens = open && close;
    info.Width = std::max<int>(1, static_cast<int>(n) - (dot >= 0 && info.Decimals == 0 ? 1 : 0));
    info.Parsed = true;
}

TNumberMaskInfo ParseNumberMask(const QString &mask)
{
    TNumberMaskInfo info;
    ParseNumberMask(mask, info);
    return info;
}

long double NudgeAwayFromZero(long double value)
{
    if (value > 0)
        return value + RoundingEpsilon(value);
    if (value < 0)
        return value - RoundingEpsilon(value);
    return value;
}

namespace {

// NudgeAwayFromZero, held below a thousandth of the unit of the last digit
// kept, so that values with more than 14 digits keep their digits.
long double nudgeForDigitUnit(long double v, long double unit)
{
    const long double n = KXMath::RoundingNudge(v, unit);
    return v > 0 ? v + n : (v < 0 ? v - n : v);
}

long double pow10L(long long e) { return KXMath::Pow10L(e); }

} // namespace

QString TrimOptionalDecimals(const QString &text, const TNumberMaskInfo &info)
{
    if (info.FixedDecimals >= info.Decimals)
        return text;
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return text;
    QString out = text;
    while (out.size() > dot + 1 + info.FixedDecimals && out.endsWith(u'0'))
        out.chop(1);
    if (out.endsWith(u'.'))
        out.chop(1);
    return out;
}

QString FormatMaskExponent(const QString &text, const TNumberMaskInfo &info, double value)
{
    const qsizetype e = text.indexOf(u'E');
    if (e < 0)
        return text;
    QString mantissa = text.left(e);
    bool ok = false;
    int exponent = text.mid(e + 1).toInt(&ok); // QString::toInt is locale-free
    if (!ok)
        return text;
    const int a = info.IntDigits - (value < 0 ? 1 : 0);
    if (a >= 2) {
        const qsizetype dot = mantissa.indexOf(u'.');
        if (dot >= 0) {
            const qsizetype move = std::min<qsizetype>(a - 1, mantissa.size() - dot - 1);
            mantissa = mantissa.left(dot) + mantissa.mid(dot + 1, move) + u'.' + mantissa.mid(dot + 1 + move);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
            exponent -= static_cast<int>(move);
        }
    }
    return TrimOptionalDecimals(mantissa, info) + u'E' + QString::number(exponent);
}

namespace {

// FormatFixed of a whole number below 10^15 after the nudge: the nudge stays
// below a thousandth of the last place kept, so the digits are the number's
// own, then zeros for the places. False for any other value.
bool formatWholeFixed(long double v, int decimals, bool thousands, QString &text)
{
    if (!(std::fabs(v) < 1e15L) || v != std::trunc(v) || decimals < 0 || decimals > 40)
        return false;
    const long long whole = static_cast<long long>(std::fabs(v));
    char digits[24];
    const int len = static_cast<int>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
    char buf[96];
    int k = 0;
    if (v < 0 && whole != 0)
        buf[k++] = '-';
    for (int i = 0; i < len; ++i) {
        if (thousands && i > 0 && (len - i) % 3 == 0)
            buf[k++] = ',';
        buf[k++] = digits[i];
    }
    if (decimals > 0) {
        buf[k++] = '.';
        for (int i = 0; i < decimals; ++i)
            buf[k++] = '0';
    }
    text = QString::fromLatin1(buf, k);
    return true;
}

} // namespace

QString FormatNumberWithMaskInfo(const TNumberMaskInfo &info, TCurrencyType currency, double value)
{
    const long double v = value;
    QString text;
    if (info.Thousands || !info.Exponent) {
        if (!formatWholeFixed(v, info.Decimals, info.Thousands, text)) {
            const long double nv = nudgeForDigitUnit(v, pow10L(-static_cast<long long>(info.Decimals)));
            text = FormatFixed(nv, info.Decimals, info.Thousands);
        }
        if (info.Thousands && info.Numbers.SIComma)
            text.replace(u',', info.Numbers.SICommaChar);
        text = TrimOptionalDecimals(text, info);
    } else {
        const int a = info.IntDigits - (v < 0 ? 1 : 0);
        const int digits = std::clamp(a < 2 ? info.Decimals + 1 : a + info.Decimals, 1, 18);
        long double unit = 1;
        if (v != 0 && std::isfinite(v))
            unit = pow10L(static_cast<long long>(std::floor(std::log10(std::fabs(v)))) - digits + 1);
        text = FormatMaskExponent(FormatScientific(nudgeForDigitUnit(v, unit), digits, 2), info, value);
    }

    // Blanks in front up to the integer places ("," not counted before a
    // point; without one the whole text counts).
    qsizetype intChars = text.size();
    if (const qsizetype dot = text.indexOf(u'.'); dot >= 0)
        intChars = dot - std::count(text.cbegin(), text.cbegin() + dot, u',');
    if (intChars < info.IntDigits)
        text.prepend(QString(info.IntDigits - intChars, u' '));

    if (info.Currency || info.Parens) {
        const QChar symbol = CurrencySymbol(currency);
        const qsizetype minus = text.indexOf(u'-');
        if (!(v < 0) && !std::isnan(v)) {
            if (info.Currency)
                text.prepend(symbol);
        } else if (minus >= 0) {
            text.remove(minus, 1);
            if (info.Parens) {
                text = text.left(minus) + u'(' + text.mid(minus) + u')';
                if (info.Currency)
                    text.prepend(symbol);
            } else {
                text.insert(minus, QString(u'-') + symbol);
            }
        } else if (v < 0 && info.Currency) {
            // A negative value that rounds to zero is written without a sign,
            // but still as money.
            text.prepend(symbol);
        }
    }

    if (info.Numbers.SICommaDecimal) {
        const qsizetype point = text.indexOf(u'.');
        if (point >= 0)
            text[point] = u',';
    }
    return text;
}

QString FormatNumberByMask(const QString &mask, TCurrencyType currency, double value)
{
    return FormatNumberWithMaskInfo(ParseNumberMask(mask), currency, value);
}

namespace {

// The common case of ParseFormattedNumber: once blanks, the currency sign and
// separators are dropped, an optional "-", digits and at most one point,
// short and ASCII. It is read by the same conversion TryStrToFloat ends in.
// False for anything else (and for a value out of range), which takes the
// general way.
bool parseSimpleNumber(const QString &text, QChar symbol, bool decimalComma, QChar thousandsChar, double &value)
{
    char buf[64];
    int n = 0;
    bool digit = false, point = false;
    for (const QChar c : text) {
        if (c == u' ' || c == symbol || (c == thousandsChar && c != u','))
            continue;
        char16_t u = c.unicode();
        if (u == u',') {
            if (!decimalComma)
                continue;
            u = u'.';
        }
        if (u >= u'0' && u <= u'9')
            digit = true;
        else if (u == u'.' && !point)
            point = true;
        else if (!(u == u'-' && n == 0))
            return false;
        if (n == int(sizeof buf))
            return false;
        buf[n++] = char(u);
    }
    if (!digit)
        return false;
    double v = 0;
    const auto res = std::from_chars(buf, buf + n, v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != buf + n)
        return false;
    value = v;
    return true;
}

} // namespace

double ParseFormattedNumber(const QString &text, TCurrencyType currency, bool decimalComma, QChar thousandsChar)
{
    if (double v = 0; parseSimpleNumber(text, CurrencySymbol(currency), decimalComma, thousandsChar, v))
        return v;
    QString s;
    s.reserve(text.size());
    const QChar symbol = CurrencySymbol(currency);
    for (const QChar c : text) {
        if (c == u' ' || c == symbol || (c == thousandsChar && c != u','))
            continue;
        if (c == u',') {
            // With the SI decimal comma in force, "," is the decimal point;
            // otherwise it only groups thousands.
            if (decimalComma)
                s.append(u'.');
            continue;
        }
        s.append(c);
    }
    if (s.startsWith(QLatin1String("@CNUM{")) && s.indexOf(u'}') == s.size() - 1)
        s = s.mid(6, s.size() - 7);
    if (s == QLatin1String("INF"))
        return std::numeric_limits<double>::infinity();
    if (s == QLatin1String("-INF"))
        return -std::numeric_limits<double>::infinity();
    double v = 0;
    if (s.size() >= 3 && s.startsWith(u'(') && s.endsWith(u')')) {
        if (!TryStrToFloat(s.mid(1, s.size() - 2), v))
            RaiseInvalidFloat(text);
        return -v;
    }
    if (!TryStrToFloat(s, v))
        RaiseInvalidFloat(text);
    return v;
}

QString FormatSignificant(int count, double value)
{
    if (count < 1)
        throw EUtilsError(QStringLiteral("Significant digit count must be at least 1."));
    if (std::isnan(value))
        return QString();
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const long double v = value;
    long long e = count - 1;
    if (v != 0)
        e = count - static_cast<long long>(std::floor(std::log10(std::fabs(v)))) - 1;
    QString text;
    if (e < 0) {
        // Divide by the power of ten rather than multiply by its inverse:
        // 10^k is exact for the sizes that matter, 10^-k never is, and an
        // exact half must stay exact to be rounded to even.
        const long double p = pow10L(-e);
        text = FormatFixed(std::nearbyint(v / p) * p, 0); // halves to even
    } else {
        // Decimal places beyond 400 are zeros for every double.
        text = FormatFixed(v, static_cast<int>(std::min<long long>(e, 400)));
    }
    if (text.contains(u'.')) {
        int seen = 0;
        bool started = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c >= u'1' && c <= u'9')
                started = true;
            if (!started || !c.isDigit())
                continue;
            if (++seen > count) {
                text.truncate(text[i - 1] == u'.' ? i - 1 : i);
                break;
            }
        }
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    }
    return text;
}

namespace {
TFormatSettings makeUSSettings()
{
    TFormatSettings s;
    s.CurrencyString = QStringLiteral("$");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    s.ThousandSeparator = u',';
    s.DecimalSeparator = u'.';
    s.CurrencyDecimals = 2;
    s.DateSeparator = u'/';
    s.ShortDateFormat = QStringLiteral("M/d/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, MMMM dd, yyyy");
    s.TimeSeparator = u':';
    s.TimeAMString = QStringLiteral("AM");
    s.TimePMString = QStringLiteral("PM");
    s.ShortTimeFormat = QStringLiteral("h:mm AMPM");
    s.LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    s.ListSeparator = u',';
    s.QtShortDateFormat = QStringLiteral("M/d/yyyy");
    s.QtLongDateFormat = QStringLiteral("dddd, MMMM dd, yyyy");
    s.QtShortTimeFormat = QStringLiteral("h:mm AP");
    s.QtLongTimeFormat = QStringLiteral("h:mm:ss AP");
    return s;
}

TFormatSettings &settingsRecord()
{
    static TFormatSettings record = makeUSSettings();
    return record;
}
} // namespace

void ForceUSFormatSettings()
{
    // Number text never goes through the C or Qt locale here, so forcing the
    // conventions means (re)setting the record the rest of the system reads.
    settingsRecord() = makeUSSettings();
}

const TFormatSettings &FormatSettings() { return settingsRecord(); }

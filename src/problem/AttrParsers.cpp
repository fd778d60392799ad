/*
 * Turns attribute text into booleans, integers, reals, colours, list indexes and strings, and
 * formats reals and colours back into text. The ParseAttr functions are strict and return nothing
 * unless the whole text fits; the number and colour readers above them put the caller's default in
 * that place. Colours use one table in both directions and fall back to integers. Nothing here
 * keeps state, so the order of calls does not matter.
 */
#include "problem/AttrParsers.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstring>

namespace {

// Blank: empty after removing leading and trailing white space and control
// characters.
bool isBlank(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 32 && !c.isSpace())
            return false;
    return true;
}

QString trimControls(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b].unicode() <= 32 || text[b].isSpace()))
        ++b;
    while (e > b && (text[e - 1].unicode() <= 32 || text[e - 1].isSpace()))
        --e;
    return text.mid(b, e - b);
}

// ParseAttrColor searches the table by name and ColorToAttr by value. System index 25 has no
// entry, so ColorToAttr writes it as "$80000019".
struct ColorIdent {
    QMXColor value;
    const char *name;
};

// The standard colour identifiers: the sixteen base colours, four extra
// named colours and the system colours (index with the top bit set).
const ColorIdent kColors[] = {
    {0x000000, "clBlack"}, {0x000080, "clMaroon"}, {0x008000, "clGreen"}, {0x008080, "clOlive"},
    {0x800000, "clNavy"}, {0x800080, "clPurple"}, {0x808000, "clTeal"}, {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"}, {0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"}, {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"}, {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"}, {0xF0FBFF, "clCream"}, {0xA4A0A0, "clMedGray"},
    {0x80000000 | 0, "clScrollBar"}, {0x80000000 | 1, "clBackground"}, {0x80000000 | 2, "clActiveCaption"},
    {0x80000000 | 3, "clInactiveCaption"}, {0x80000000 | 4, "clMenu"}, {0x80000000 | 5, "clWindow"},
    {0x80000000 | 6, "clWindowFrame"}, {0x80000000 | 7, "clMenuText"}, {0x80000000 | 8, "clWindowText"},
    {0x80000000 | 9, "clCaptionText"}, {0x80000000 | 10, "clActiveBorder"}, {0x80000000 | 11, "clInactiveBorder"},
    {0x80000000 | 12, "clAppWorkSpace"}, {0x80000000 | 13, "clHighlight"}, {0x80000000 | 14, "clHighlightText"},
    {0x80000000 | 15, "clBtnFace"}, {0x80000000 | 16, "clBtnShadow"}, {0x80000000 | 17, "clGrayText"},
    {0x80000000 | 18, "clBtnText"}, {0x80000000 | 19, "clInactiveCaptionText"}, {0x80000000 | 20, "clBtnHighlight"},
    {0x80000000 | 21, "cl3DDkShadow"}, {0x80000000 | 22, "cl3DLight"}, {0x80000000 | 23, "clInfoText"},
    {0x80000000 | 24, "clInfoBk"}, {0x80000000 | 26, "clHotLight"}, {0x80000000 | 27, "clGradientActiveCaption"},
    {0x80000000 | 28, "clGradientInactiveCaption"}, {0x80000000 | 29, "clMenuHighlight"},
    {0x80000000 | 30, "clMenuBar"}, {clNone, "clNone"}, {clDefault, "clDefault"},
};

} // namespace

std::optional<std::int32_t> ParseAttrInteger(const QString &text)
{
    qsizetype i = 0, n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    bool hex = false;
    if (i < n && text[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    }
    if (i >= n)
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        char16_t c = text[i].unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // The value is held within 32 bits after every digit, so this step reaches at most
        // 0xFFFFFFFF * 16 + 15, which 64 bits hold however long the text is.
        value = value * (hex ? 16 : 10) + std::uint64_t(digit);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (hex) {
        // Hexadecimal spells the 32 bits, so $FFFFFFFF is -1.
        std::uint32_t bits = std::uint32_t(value);
        // The negation is done on unsigned bits, where it wraps: "-$1" gives 0xFFFFFFFF, which is
        // -1.
        return std::int32_t(negative ? 0u - bits : bits);
    }
    if (negative) {
        // Negative numbers reach one further than positive ones: -2147483648 is accepted and
        // negated in 64 bits, while 2147483648 fails the test below.
        if (value > 0x80000000ull)
            return std::nullopt;
        return std::int32_t(-std::int64_t(value));
    }
    if (value > 0x7FFFFFFFull)
        return std::nullopt;
    return std::int32_t(value);
}

std::optional<double> ParseAttrFloat(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 400)
        return std::nullopt;
    QByteArray a = t.toLatin1();
    // Letters other than e and E are refused here because from_chars would itself accept "inf" and
    // "nan".
    for (char c : a)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    const char *b = a.constData(), *e = b + a.size();
    // from_chars takes a leading minus but no plus, so the plus is stepped over.
    if (*b == '+')
        ++b;
    if (b == e || *b == '+')
        return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(b, e, value, std::chars_format::general);
    // Both tests are needed: ec catches values out of range such as 1e999, and ptr catches
    // leftovers, as in "1.5.2", where reading stops at the second point.
    if (ec != std::errc() || ptr != e)
        return std::nullopt;
    return value;
}

std::optional<QMXColor> ParseAttrColor(const QString &text)
{
    if (text.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
        for (const ColorIdent &c : kColors)
            if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                return c.value;
    }
    // The signed result is turned back into its bits: "$80000005" is read as a negative integer
    // and becomes 0x80000005 again, the value of clWindow.
    if (auto v = ParseAttrInteger(text))
        return QMXColor(std::uint32_t(*v));
    return std::nullopt;
}

// Blank text gives the default, but an unknown word gives false whatever the default is: "maybe"
// with a default of true is false.
bool AttrToBool(const QString &text, bool defaultValue)
{
    if (isBlank(text))
        return defaultValue;
    QString t = trimControls(text);
    return t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

bool IsAttrBoolWord(QStringView text)
{
    static constexpr QLatin1StringView kWords[] = {QLatin1StringView("1"),   QLatin1StringView("0"),
                                                   QLatin1StringView("yes"), QLatin1StringView("no"),
                                                   QLatin1StringView("true"), QLatin1StringView("false"),
                                                   QLatin1StringView("on"),  QLatin1StringView("off")};
    const QStringView t = text.trimmed();
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [t](QLatin1StringView word) { return word.compare(t, Qt::CaseInsensitive) == 0; });
}

// Blank, malformed and out-of-range text all give the default. A trailing blank counts as
// malformed: " 12" gives 12, "12 " the default.
std::int32_t AttrToInt(const QString &text, std::int32_t defaultValue)
{
    if (isBlank(text))
        return defaultValue;
    return ParseAttrInteger(text).value_or(defaultValue);
}

double AttrToFloat(const QString &text, double defaultValue)
{
    if (isBlank(text))
        return defaultValue;
    return ParseAttrFloat(text).value_or(defaultValue);
}

std::int32_t AttrToPercent(const QString &text, std::int32_t defaultValue)
{
    if (isBlank(text))
        return defaultValue;
    // Only a percent sign at the very end is dropped, and the number is not scaled: "50%" and "50"
    // both give 50, while "50 %" leaves "50 " and gives the default.
    QString t = text.endsWith(QLatin1Char('%')) ? text.left(text.size() - 1) : text;
    return ParseAttrInteger(t).value_or(defaultValue);
}

// Returns the index of the first equal name. Blanks are not trimmed, and defaultIndex comes back
// as passed, without a check against the list.
int AttrToEnum(const QString &text, const QStringList &names, int defaultIndex)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (text.compare(names[i], Qt::CaseInsensitive) == 0)
            return int(i);
    return defaultIndex;
}

QString AttrToStr(const QString &text, const QString &defaultValue)
{
    return text.isEmpty() ? defaultValue : text;
}

QMXColor AttrToColor(const QString &text, QMXColor defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    return ParseAttrColor(text).value_or(defaultValue);
}

QString FloatToAttr(double value)
{
    if (!std::isfinite(value))
        return value != value ? QStringLiteral("NAN") : value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buf[64];
    // Fifteen digits hide the rounding noise of binary fractions, so 0.1 + 0.2 comes out as 0.3.
    // The longest result is far shorter than the buffer, so ec needs no test.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, ptr - buf);
    // Exponents are written "1E20" and "1.5E-5", as the readers of stored
    // files expect.
    qsizetype e = s.indexOf(QLatin1Char('e'));
    // to_chars writes a sign and at least two exponent digits. For 2.5e-7 it gives "2.5e-07": exp
    // loses its minus and then its leading zero, and the parts join as "2.5E-7".
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        bool neg = exp.startsWith(QLatin1Char('-'));
        if (exp.startsWith(QLatin1Char('+')) || neg)
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    return s;
}

QString ColorToAttr(QMXColor color)
{
    // A named colour is written by name, 0x0000FF as "clRed"; 0x123456 has none and becomes
    // "$00123456".
    for (const ColorIdent &c : kColors)
        if (c.value == color)
            return QLatin1String(c.name);
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

/*
 * Converts attribute texts to values and back for the rich-text XML readers and writers. parseInt
 * and parseColor report failure as an empty optional; on top of them readInt keeps the old value,
 * while strictInt and readColor raise an error through throwConvertError. Colours and character
 * sets go through two constant name tables, searched from the start in both directions. The
 * functions share no changing state.
 */
#include "richtext/RVXMLValues.h"

#include <array>

namespace rvxml {

namespace {

struct NamedValue {
    const char *name;
    quint32 value;
};

// Marks the system colours by the top bit; the rest is the index of the colour, so clWindow is
// 0x80000005.
constexpr quint32 S = 0x80000000u;
// Plain colours hold red in the lowest byte and blue in the third: clRed is 0x0000FF and clBlue
// 0xFF0000. Searches take the first match, so a second name for a value would be readable but not
// written.
constexpr NamedValue kColors[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    {"clScrollBar", S + 0x0}, {"clBackground", S + 0x1}, {"clActiveCaption", S + 0x2},
    {"clInactiveCaption", S + 0x3}, {"clMenu", S + 0x4}, {"clWindow", S + 0x5}, {"clWindowFrame", S + 0x6},
    {"clMenuText", S + 0x7}, {"clWindowText", S + 0x8}, {"clCaptionText", S + 0x9},
    {"clActiveBorder", S + 0xA}, {"clInactiveBorder", S + 0xB}, {"clAppWorkSpace", S + 0xC},
    {"clHighlight", S + 0xD}, {"clHighlightText", S + 0xE}, {"clBtnFace", S + 0xF},
    {"clBtnShadow", S + 0x10}, {"clGrayText", S + 0x11}, {"clBtnText", S + 0x12},
    {"clInactiveCaptionText", S + 0x13}, {"clBtnHighlight", S + 0x14}, {"cl3DDkShadow", S + 0x15},
    {"cl3DLight", S + 0x16}, {"clInfoText", S + 0x17}, {"clInfoBk", S + 0x18}, {"clHotLight", S + 0x1A},
    {"clGradientActiveCaption", S + 0x1B}, {"clGradientInactiveCaption", S + 0x1C},
    {"clMenuHighlight", S + 0x1D}, {"clMenuBar", S + 0x1E},
};

constexpr NamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130}, {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161}, {"TURKISH_CHARSET", 162}, {"HEBREW_CHARSET", 177},
    {"ARABIC_CHARSET", 178}, {"BALTIC_CHARSET", 186}, {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
};

// Returns -1 for a character that is no hexadecimal digit, which parseInt and fromHex test for.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

bool readSwitch(const QString &text, bool &value)
{
    if (text == QLatin1String("1"))
        value = true;
    else if (text == QLatin1String("0"))
        value = false;
    else
        return false;
    return true;
}

void readFlag(const QString &text, unsigned &flags, unsigned mask)
{
    // Starts from the present bit, so a text other than "1" or "0" cannot alter it.
    bool on = flags & mask;
    if (readSwitch(text, on))
        flags = on ? (flags | mask) : (flags & ~mask);
}

std::optional<int> parseInt(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Skips spaces and all control characters below them. Trailing blanks are not skipped and make
    // the number invalid.
    while (i < n && text[i].unicode() <= ' ')
        ++i;
    bool neg = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        neg = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // A text that is empty, or ends after the sign or the "$", has no digits and fails.
    if (i >= n)
        return std::nullopt;
    qint64 v = 0;
    for (; i < n; ++i) {
        const int d = base == 16 ? hexDigit(text[i]) : (text[i].isDigit() && text[i].unicode() < 128 ? text[i].unicode() - '0' : -1);
        if (d < 0)
            return std::nullopt;
        // The range is tested after each digit, so the 64-bit v cannot overflow however long the
        // text is. Decimal digits may reach 2147483648 here, because with a minus sign that is a
        // valid int.
        v = v * base + d;
        // Hexadecimal values are 32-bit patterns ("$FFFFFFFF" is -1).
        if ((base == 10 && v > qint64(2147483648LL)) || (base == 16 && v > qint64(0xFFFFFFFFLL)))
            return std::nullopt;
    }
    // Wraps the bit pattern to a signed value: "$80000005" becomes negative. For decimals the one
    // value still too large without a minus sign, 2147483648, is refused next.
    if (base == 16)
        v = qint32(quint32(v));
    else if (!neg && v > 2147483647LL)
        return std::nullopt;
    return int(neg ? -v : v);
}

void readInt(const QString &text, int &value)
{
    if (auto v = parseInt(text))
        value = *v;
}

int strictInt(const QString &text)
{
    if (auto v = parseInt(text))
        return *v;
    throwConvertError(text);
}

// Does not return, which is why strictInt and readColor can end with a call to it.
void throwConvertError(const QString &text)
{
    throw ERichViewXMLError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

std::optional<rv::Color> parseColor(const QString &text)
{
    for (const auto &c : kColors)
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    // The cast to quint32 restores the bit pattern that parseInt gave as a signed int, so
    // "$80000005" equals clWindow.
    if (auto v = parseInt(text))
        return rv::Color(quint32(*v));
    return std::nullopt;
}

rv::Color readColor(const QString &text)
{
    if (auto c = parseColor(text))
        return *c;
    throwConvertError(text);
}

QString colorText(rv::Color c)
{
    for (const auto &nc : kColors)
        if (nc.value == c)
            return QLatin1String(nc.name);
    // Padded to eight digits, as in "$00123456", a form parseInt takes back.
    return QStringLiteral("$%1").arg(quint32(c), 8, 16, QLatin1Char('0')).toUpper();
}

QString charsetName(int charset)
{
    for (const auto &c : kCharsets)
        if (int(c.value) == charset)
            return QLatin1String(c.name);
    return QString();
}

std::optional<int> charsetFromName(const QString &name)
{
    for (const auto &c : kCharsets)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return int(c.value);
    return std::nullopt;
}

QString toHex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

std::optional<QByteArray> fromHex(const QString &text)
{
    // Empty text passes this test and gives an empty array, not a failure.
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray out;
    out.resize(text.size() / 2);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // High digit first: "4D" gives 4 * 16 + 13 = 77.
        out[i] = char(hi * 16 + lo);
    }
    return out;
}

// The result is often cast to an enumerator, so the callers' lists must follow the order of the
// enum.
int wordIndex(const QString &word, std::initializer_list<const char *> words)
{
    int i = 0;
    for (const char *w : words) {
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    return -1;
}

} // namespace rvxml

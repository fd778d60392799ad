/*
 * Turns a number into text in stages. FormatFloat deals with NaN, infinity and an empty format,
 * then splits the format and picks a section by the sign. parse condenses that section into a
 * Picture, and writeMagnitude writes the absolute value by it. The minus and the switch to the
 * zero section are decided last, because they depend on the digits left after rounding.
 */
#include "graph/KXFormatFloat.h"

#include "platform/variant/Variant.h"
#include "utils/KXStrUtils.h"

#include <cmath>
#include <vector>

namespace {

// The sections of a format, split at ";" outside quotes.
std::vector<QString> splitSections(const QString &format)
{
    // Starting with one section means sections[0] exists for any format. Quotes stay in the text,
    // as parse needs them to tell literals from placeholders.
    std::vector<QString> sections(1);
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.emplace_back();
            continue;
        }
        sections.back().append(c);
    }
    return sections;
}

struct Picture
{
    QString prefix, suffix; // literal text before the first and after the last placeholder
    int intZeros = 0;       // "0" places before the point
    int minDecimals = 0;    // "0" places after the point
    int maxDecimals = 0;    // "0" and "#" places after the point
    bool thousands = false;
    bool exponent = false;
    bool expPlus = false; // "E+": the sign is written for positive exponents too
    QChar expChar = u'E';
    int expDigits = 0;
    bool hasDigits = false;
};

Picture parse(const QString &section)
{
    Picture p;
    bool afterPoint = false, seenDigit = false;
    QString pending; // literal text since the last placeholder
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            const int end = section.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            pending += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#' || c == u'.' || c == u',';
        // An E starts an exponent only after a placeholder and before a sign, and only once;
        // elsewhere it is plain text.
        const bool expStart = (c == u'E' || c == u'e') && i + 1 < section.size() &&
                              (section[i + 1] == u'+' || section[i + 1] == u'-') && seenDigit && !p.exponent;
        if (!placeholder && !expStart) {
            pending += c;
            continue;
        }
        if (!seenDigit)
            p.prefix = pending;
        pending.clear();
        seenDigit = true;
        if (expStart) {
            p.exponent = true;
            p.expChar = c;
            p.expPlus = section[i + 1] == u'+';
            ++i;
            while (i + 1 < section.size() && section[i + 1] == u'0') {
                ++p.expDigits;
                ++i;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                p.thousands = true;
        } else if (afterPoint) {
            ++p.maxDecimals;
            // A "0" also makes each decimal "#" before it compulsory: "0.#0" gives 2 for both
            // counts, "0.0#" gives 1 and 2.
            if (c == u'0')
                p.minDecimals = p.maxDecimals;
        } else if (c == u'0') {
            ++p.intZeros;
        }
    }
    p.suffix = pending;
    p.hasDigits = seenDigit;
    return p;
}

QString groupThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // Counts the digits still to come, so 1234567 gets its commas before indexes 1 and 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// |value| written by the picture, without a sign.
QString writeMagnitude(const Picture &p, double magnitude)
{
    int exp10 = 0;
    // Zero has no logarithm and keeps exponent 0. Otherwise the exponent leaves intZeros digits,
    // at least one, before the point: 12345 becomes 1.2345 with exponent 4 for "0.0E+00", and
    // 12.345 with exponent 3 for "00.0E+00".
    if (p.exponent && magnitude != 0) {
        const int intPlaces = std::max(1, p.intZeros);
        exp10 = int(std::floor(std::log10(magnitude))) - (intPlaces - 1);
        magnitude /= std::pow(10.0, exp10);
        // Rounding may carry into another digit (9.99 -> 10.0).
        const QString probe = FormatFixed(magnitude, p.maxDecimals);
        if (probe.indexOf(u'.') > intPlaces || (probe.indexOf(u'.') < 0 && probe.size() > intPlaces)) {
            magnitude /= 10;
            ++exp10;
        }
    }
    QString text = FormatFixed(magnitude, p.maxDecimals);
    QString intPart = text, frac;
    const int point = int(text.indexOf(u'.'));
    if (point >= 0) {
        intPart = text.left(point);
        frac = text.mid(point + 1);
    }
    // Optional decimals lose their trailing zeros: by "0.##", 2.50 ends as 2.5, and 3.00 loses its
    // point as well.
    while (frac.size() > p.minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    // Without a "0" before the point, 0.5 is written as .5.
    if (intPart == QStringLiteral("0") && p.intZeros == 0)
        intPart.clear();
    while (intPart.size() < p.intZeros)
        intPart.prepend(u'0');
    // Padding has to come before grouping: 5 by "0,000" turns into 0005 and then 0,005.
    if (p.thousands)
        intPart = groupThousands(intPart);
    QString out = intPart;
    if (!frac.isEmpty())
        out += u'.' + frac;
    if (p.exponent) {
        QString e = QString::number(std::abs(exp10));
        while (e.size() < p.expDigits)
            e.prepend(u'0');
        out += p.expChar;
        if (exp10 < 0)
            out += u'-';
        else if (p.expPlus)
            out += u'+';
        out += e;
    }
    return out;
}

// Tests the written digits and not the value, so a number rounded away counts as zero; so does
// empty text.
bool allZeroDigits(const QString &text)
{
    for (const QChar c : text)
        if (c.isDigit() && c != u'0')
            return false;
    return true;
}

} // namespace

QString FormatFloat(const QString &format, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (format.isEmpty())
        return variantPlainText(value, 15);
    const std::vector<QString> sections = splitSections(format);
    const bool negative = value < 0;
    QString section = sections[0];
    bool ownSign = false; // the negative section writes its own sign
    // An empty negative section is passed over, and the first section is used with a minus.
    if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        ownSign = true;
    }
    Picture p = parse(section);
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    QString body = writeMagnitude(p, std::fabs(value));
    // By "0.00;(0.00);'zero'", -0.001 rounds to 0.00 and is therefore written as zero.
    if ((value == 0 || allZeroDigits(body)) && sections.size() > 2 && !sections[2].isEmpty()) {
        const Picture zero = parse(sections[2]);
        return zero.hasDigits ? zero.prefix + writeMagnitude(zero, 0) + zero.suffix : zero.prefix + zero.suffix;
    }
    // A picture of "#" places alone leaves nothing of a zero, hence this single digit.
    if (body.isEmpty())
        body = QStringLiteral("0");
    // Keeps -0.001 by "0.00" from becoming -0.00.
    const bool minus = negative && !ownSign && !allZeroDigits(body);
    return p.prefix + (minus ? QStringLiteral("-") : QString()) + body + p.suffix;
}

/*
 * Turns bytes into base64 text lines and back. EncodeStreamToLines cuts the data into chunks for
 * EncodeLine, and DecodeLinesToStream joins what DecodeLine makes of each line. No bits carry over
 * between lines, so each must hold whole groups.
 */
#include "figure/Base64Lines.h"

#include <QRegularExpression>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of 3, so a full line needs no padding: 100 bytes give lines of 45, 45 and 10 bytes.
constexpr int kLineBytes = 45;

int valueOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    return -1;
}
} // namespace

QString EncodeLine(const char *bytes, int count)
{
    QString out;
    out.reserve((count + 2) / 3 * 4);
    for (int i = 0; i < count; i += 3) {
        const int n = std::min(3, count - i);
        // The cast to unsigned char keeps a byte above 127 from being sign-extended over the rest
        // of the group.
        unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (n > 1)
            v |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (n > 2)
            v |= unsigned(static_cast<unsigned char>(bytes[i + 2]));
        out += QLatin1Char(kAlphabet[(v >> 18) & 63]);
        out += QLatin1Char(kAlphabet[(v >> 12) & 63]);
        out += n > 1 ? QLatin1Char(kAlphabet[(v >> 6) & 63]) : QLatin1Char('=');
        out += n > 2 ? QLatin1Char(kAlphabet[v & 63]) : QLatin1Char('=');
    }
    return out;
}

QByteArray DecodeLine(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned acc = 0;
    int bits = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('='))
            break;
        const int v = valueOf(c);
        if (v < 0)
            continue;
        // Old bits may drop off the top, as only the lowest are read: "TQ" gives 19 * 64 + 16 =
        // 1232, and 1232 >> 4 is 77, the byte "M".
        acc = (acc << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.append(char((acc >> bits) & 0xFF));
        }
    }
    return out;
}

QStringList EncodeStreamToLines(const QByteArray &data)
{
    QStringList lines;
    for (qsizetype i = 0; i < data.size(); i += kLineBytes)
        lines << EncodeLine(data.constData() + i, int(std::min<qsizetype>(kLineBytes, data.size() - i)));
    return lines;
}

QByteArray DecodeLinesToStream(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += DecodeLine(line);
    return out;
}

QStringList SplitLines(const QString &text)
{
    // The pair comes first in the pattern; otherwise a carriage return with its line feed would
    // count as two breaks.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // A text ending in a line break has no line after it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

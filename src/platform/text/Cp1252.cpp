/*
 * Converts between Windows-1252 bytes and UTF-16 characters, and rewrites numeric character
 * references in XML bytes that name a C1 control. Both directions share one 32-entry table for
 * 0x80 to 0x9F; other bytes equal their Unicode value. The reference rewriter finds each "&#" with
 * the memchr scan, parses the number and looks it up through the same byte conversion. Nothing
 * here keeps state between calls.
 */
#include "platform/text/Cp1252.h"

#include <cstring>

namespace {

// Unicode values of 0x80..0x9F; the rest of the page equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The next "&#" at or after `from`, or -1. Found through the '&' bytes
// with memchr: a whole problem file is scanned at every load and most have
// no character reference at all.
qsizetype findReference(const QByteArray &xml, qsizetype from)
{
    const char *const begin = xml.constData();
    const char *const end = begin + xml.size();
    for (const char *p = begin + from; p < end;) {
        const void *amp = std::memchr(p, '&', size_t(end - p));
        if (!amp)
            return -1;
        p = static_cast<const char *>(amp);
        // The bound is checked first, so a '&' as the last byte is never read past.
        if (p + 1 < end && p[1] == '#')
            return p - begin;
        ++p;
    }
    return -1;
}

} // namespace

namespace Cp1252 {

QChar toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(byte);
}

QString toUnicode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.append(toUnicode(static_cast<unsigned char>(c)));
    return out;
}

int fromUnicode(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The C1 controls that stand for undefined bytes are found here too: U+0081 gives 0x81, while
    // U+0080 gives -1 because its slot holds U+20AC.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

QByteArray fromUnicode(const QString &text, char replacement)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const int b = fromUnicode(ch);
        out.append(b < 0 ? replacement : static_cast<char>(b));
    }
    return out;
}

QByteArray controlReferencesAsCharacters(const QByteArray &xml)
{
    qsizetype at = findReference(xml, 0);
    if (at < 0)
        return xml;
    const qsizetype n = xml.size();
    QByteArray out;
    qsizetype done = 0;
    // A skipped reference leaves `done` alone, so its bytes are copied with the next stretch or
    // the tail.
    for (; at >= 0; at = findReference(xml, at + 2)) {
        qsizetype j = at + 2;
        const bool hex = j < n && (xml[j] == 'x' || xml[j] == 'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        quint32 value = 0; // at most 8 digits: no overflow
        for (; j < n && j - digits < 8; ++j) {
            const char c = xml[j];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0)
                break;
            value = value * (hex ? 16u : 10u) + quint32(d);
        }
        // A ninth digit also ends up here, since the character after eight digits must be ';':
        // "&#000000146;" stays as written.
        if (j == digits || j >= n || xml[j] != ';' || value < 0x80 || value >= 0xA0)
            continue;
        const QChar c = toUnicode((unsigned char)value);
        if (c.unicode() < 0xA0) // undefined in the code page: stays a control
            continue;
        if (out.isEmpty())
            out.reserve(n + 16);
        // For "a&#146;b", `at` is 1 and 146 is 0x92, table entry 18, U+2019: "a" is copied,
        // "&#8217;" follows and `done` becomes 7, leaving "b" for the tail.
        out.append(xml.constData() + done, at - done);
        out.append("&#").append(QByteArray::number(c.unicode())).append(';');
        done = j + 1;
    }
    // `done` is still 0 only when no reference was replaced.
    if (done == 0)
        return xml;
    out.append(xml.constData() + done, n - done);
    return out;
}

} // namespace Cp1252

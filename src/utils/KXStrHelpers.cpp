// Small text, URL, date, rectangle, version and permutation helpers.
#include "utils/KXStrUtils.h"

#include "platform/text/Cp1252.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstring>

int GetUTCBiasMinutes()
{
    // The bias is what is added to local time to get UTC: the negated offset,
    // daylight saving included when it is in force now.
    return -QDateTime::currentDateTime().offsetFromUtc() / 60;
}

QString DateTimeToUTCString(const QDateTime &localTime)
{
    // Each date-time uses its own offset, so a date on the other side of a
    // daylight-saving change is converted with the offset then in force.
    return localTime.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QString UnquoteString(const QString &text)
{
    if (text == QLatin1String("\"\"") || text == QLatin1String("''"))
        return QString();
    if (text.isEmpty() || (text[0] != u'"' && text[0] != u'\''))
        return text;
    const QChar quote = text[0];
    // Read up to the closing quote; a doubled quote stands for one.
    QString out;
    qsizetype i = 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            // Looking one character ahead tells a doubled quote from the closing one: 'it''s'
            // gives it's.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                out.append(quote);
                i += 2;
                continue;
            }
            ++i; // the closing quote; what follows it is dropped
            break;
        }
        out.append(text[i++]);
    }
    // Text that never closes its quote stays as it is.
    const bool consumedAll = i >= text.size();
    // Text after the closing quote does not prevent dequoting: "ab" cd gives ab. If nothing stood
    // between the quotes, as in "" x, the whole text is returned unchanged.
    if ((out.isEmpty() || consumedAll) && !text.endsWith(quote))
        return text;
    return out;
}

QString EscapeMarkupText(const QString &text)
{
    QString s = text;
    // These replacements run before the character loop, so what they produce is still subject to
    // it. The loop passes "&" through, which keeps entities already in the text, such as "&lt;",
    // from being escaped twice.
    s.replace(QLatin1String("&tilde;"), QLatin1String("&lognot;"), Qt::CaseInsensitive);
    s.replace(QLatin1String("&hyphen;"), QLatin1String("-"), Qt::CaseInsensitive);
    s.replace(QLatin1String("&lbrace;"), QLatin1String("{"), Qt::CaseInsensitive);
    s.replace(QLatin1String("&rbrace;"), QLatin1String("}"), Qt::CaseInsensitive);
    s.replace(QLatin1String("\\'"), QLatin1String("'"));
    s.replace(QLatin1String("\\\""), QLatin1String("\""));
    QString out;
    out.reserve(s.size() + 16);
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'[':
            out += QLatin1String("&lbracket;");
            break;
        case u']':
            out += QLatin1String("&rbracket;");
            break;
        case u'~':
            out += QLatin1String("&lognot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString URLEncodeString(const QString &text, const char *alsoKept)
{
    // The course server reads parameters as Windows-1252 bytes.
    const QByteArray bytes = Cp1252::fromUnicode(text);
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and give a negative index
        // into hex; the cast prevents that. Byte 0xE9 becomes %E9.
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')
            || (b != 0 && std::strchr(alsoKept, b) != nullptr)) {
            out += QChar(b);
        } else {
            out += u'%';
            out += QChar(hex[b >> 4]);
            out += QChar(hex[b & 15]);
        }
    }
    return out;
}

void InitPermutation(std::span<std::uint8_t> bytes, int lastIndex, int firstValue)
{
    if (lastIndex >= static_cast<int>(bytes.size()))
        RaiseRangeError();
    // A negative lastIndex writes nothing. Each value is checked just before it is stored, so a
    // failure leaves the earlier ones in place: firstValue 254 with lastIndex 2 stores 254 and
    // 255, then raises.
    for (int i = 0; i <= lastIndex; ++i) {
        const int v = firstValue + i;
        if (v < 0 || v > 255)
            RaiseRangeError();
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
}

bool NextPermutation(std::span<std::uint8_t> bytes, int lastIndex)
{
    if (lastIndex >= static_cast<int>(bytes.size()))
        RaiseRangeError();
    if (lastIndex < 1)
        return false;
    // Finds the last place where a value is smaller than its right neighbour; everything after it
    // is in non-increasing order. For {1, 3, 2} that is i = 0. Equal neighbours are passed over,
    // so repeated values do not yield the same arrangement twice.
    int i = lastIndex - 1;
    while (i >= 0 && bytes[i] >= bytes[i + 1])
        --i;
    if (i < 0)
        return false;
    // Takes the rightmost value greater than bytes[i]. The search needs no lower bound, since
    // bytes[i + 1] is greater and stops it at the latest.
    int j = lastIndex;
    while (bytes[j] <= bytes[i])
        --j;
    std::swap(bytes[i], bytes[j]);
    // The tail is still non-increasing after the swap, so reversing it gives its smallest
    // arrangement: {1, 3, 2} is swapped to {2, 3, 1} and ends as {2, 1, 3}.
    std::reverse(bytes.begin() + i + 1, bytes.begin() + lastIndex + 1);
    return true;
}

bool StartsWithText(const QString &text, const QString &prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

QString CreateScratchFolder(const QString &prefix)
{
    // The prefix names the folder only; it may not lead out of the temporary folder.
    QString safe = prefix;
    safe.replace(u'/', u'_').replace(u'\\', u'_');
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe = QStringLiteral("_");
    QTemporaryDir dir(QDir::tempPath() + u'/' + safe + QStringLiteral("XXXXXX"));
    if (!dir.isValid())
        throw EUtilsError(QStringLiteral("Could not create a scratch folder at %1").arg(QDir::tempPath()));
    // Without this the folder would be deleted when dir goes out of scope, before the caller could
    // use the path. Removing it is left to the caller.
    dir.setAutoRemove(false);
    return dir.path();
}

// Name and value are inserted as given, so the caller must have encoded them. Only the first
// parameter of that name is replaced. With alwaysQuery the address may be a bare query such as
// "a=1&b=2", searched from its start; otherwise the search begins at the "?".
QString SetURLParamEx(const QString &address, const QString &name, const QString &value, bool alwaysQuery)
{
    const qsizetype question = address.indexOf(u'?');
    if (!alwaysQuery && question < 0)
        return address + u'?' + name + u'=' + value;
    const QString key = name + u'=';
    qsizetype from = alwaysQuery ? 0 : question;
    // The name must start a parameter, so "id=" does not match inside "userid=".
    qsizetype at = -1;
    // For "p?userid=7&id=3" and the name id, the first hit follows an "r" and is passed over; the
    // second follows "&" and is taken, so a value of 9 gives "p?userid=7&id=9".
    for (qsizetype k = address.indexOf(key, from); k >= 0; k = address.indexOf(key, k + 1)) {
        const QChar before = k > 0 ? address[k - 1] : QChar(u'?');
        if (k == 0 || before == u'?' || before == u'&') {
            at = k;
            break;
        }
    }
    if (at < 0)
        return address + u'&' + name + u'=' + value;
    const qsizetype valueStart = at + key.size();
    const qsizetype amp = address.indexOf(u'&', valueStart);
    return address.left(valueStart) + value + (amp < 0 ? QString() : address.mid(amp));
}

QString SetURLParam(const QString &address, const QString &name, const QString &value)
{
    return SetURLParamEx(address, name, value, true);
}

THMS SplitSeconds(int seconds)
{
    // 3725 gives 1, 2 and 5. Hours do not wrap at 24, and a negative input gives parts that are
    // negative or zero, because C++ division truncates toward zero.
    THMS t;
    t.Hours = seconds / 3600;
    t.Minutes = (seconds % 3600) / 60;
    t.Seconds = seconds % 60;
    return t;
}

QString SecondsToHMS(int seconds)
{
    const THMS t = SplitSeconds(seconds);
    return QString::asprintf("%.2d:%.2d:%.2d", t.Hours, t.Minutes, t.Seconds);
}

QString RectToString(const QRect &rect)
{
    // QRect::bottom() and right() are one less than top + height and left + width, so the
    // exclusive edges are computed from the sizes. QRect(10, 20, 30, 40) is written "20,10,60,40".
    return QStringLiteral("%1,%2,%3,%4")
        .arg(rect.top())
        .arg(rect.left())
        .arg(rect.top() + rect.height())
        .arg(rect.left() + rect.width());
}

QRect StringToRect(const QString &text)
{
    // Empty parts are dropped before counting, so a trailing comma does no harm.
    const QStringList words = text.split(u',', Qt::SkipEmptyParts);
    if (words.size() != 4)
        throw EUtilsError(QStringLiteral("Rectangle string needs four comma delimitted integers."));
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = words[i].trimmed().toInt(&ok);
        if (!ok)
            throw EUtilsError(QStringLiteral("Invalid integer inside rectangle string."));
    }
    const int top = v[0], left = v[1], bottom = v[2], right = v[3];
    // The text has top before left, while QRect takes left first and then sizes: "20,10,60,40"
    // gives left 10, top 20, width 30 and height 40.
    return QRect(left, top, right - left, bottom - top);
}

int CompareVersions(const TVersion &a, const TVersion &b)
{
    for (int i = 0; i < 4; ++i) {
        // Parts compare as numbers, so 6.10 comes after 6.9, which a text comparison would
        // reverse.
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

TVersion ParseVersion(const QString &text)
{
    TVersion v{0, 0, 0, 0};
    const QStringList parts = text.split(u'.');
    // Parts beyond the fourth are ignored. A part must be a whole number to count: "7.1b.2" gives
    // {7, 0, 2, 0}.
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].trimmed().toInt(&ok);
        v[i] = ok ? n : 0;
    }
    return v;
}

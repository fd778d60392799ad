#include "qbhost/HostPage.h"

#include <QHash>

// A plain scanner rather than regular expressions: the host reads one small
// page at start-up, and compiling patterns would cost more than the reading.

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool isWordChar(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == u'_'; }
bool isBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool isNameStart(QChar c) { return isAsciiLetter(c) || c == u'_' || c == u':'; }
bool isNameChar(QChar c) { return isNameStart(c) || isAsciiDigit(c) || c == u'-' || c == u'.'; }

// The character a reference stands for ("amp", "#38", "#x26"), or an empty
// string when it names none.
QString referenceText(QStringView e)
{
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
    bool ok = false;
    uint c = 0;
    if (e.startsWith(u"#x"))
        c = e.mid(2).toUInt(&ok, 16);
    else if (e.startsWith(u'#'))
        c = e.mid(1).toUInt(&ok, 10);
    else
        return named.value(e.toString().toLower());
    if (!ok || c == 0 || c > 0x10FFFF)
        return {};
    const char32_t ch = c;
    return QString::fromUcs4(&ch, 1);
}

// Decodes "&name;", "&#N;" and "&#xH;"; a reference that names nothing
// stays as written.
QString decodeEntities(const QString &s)
{
    QString out;
    qsizetype last = 0;
    for (qsizetype i = s.indexOf(u'&'); i >= 0; i = s.indexOf(u'&', i + 1)) {
        qsizetype j = i + 1;
        if (j < s.size() && s[j] == u'#') {
            ++j;
            const bool hex = j < s.size() && s[j] == u'x';
            j += hex;
            const qsizetype digits = j;
            while (j < s.size() && (hex ? isHexDigit(s[j]) : isAsciiDigit(s[j])))
                ++j;
            if (j == digits)
                continue;
        } else {
            while (j < s.size() && isAsciiLetter(s[j]))
                ++j;
            if (j == i + 1)
                continue;
        }
        if (j >= s.size() || s[j] != u';')
            continue;
        const QString rep = referenceText(QStringView(s).mid(i + 1, j - i - 1));
        if (rep.isEmpty())
            continue;
        out += QStringView(s).mid(last, i - last);
        out += rep;
        last = j + 1;
        i = j;
    }
    if (last == 0)
        return s;
    out += QStringView(s).mid(last);
    return out;
}

// The attributes of a tag's text (after its name): name="v", name='v' or
// name=v; names are lower-cased and the first of a name counts.
QHash<QString, QString> attributes(QStringView tag)
{
    QHash<QString, QString> out;
    qsizetype i = 0;
    while (i < tag.size()) {
        if (!isNameStart(tag[i])) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < tag.size() && isNameChar(tag[j]))
            ++j;
        const QStringView name = tag.mid(i, j - i);
        qsizetype k = j;
        while (k < tag.size() && isBlank(tag[k]))
            ++k;
        if (k >= tag.size() || tag[k] != u'=') {
            ++i; // not an assignment: a name may still start further in
            continue;
        }
        ++k;
        while (k < tag.size() && isBlank(tag[k]))
            ++k;
        QStringView value;
        qsizetype end = k;
        if (k < tag.size() && (tag[k] == u'"' || tag[k] == u'\'')) {
            const qsizetype close = tag.indexOf(tag[k], k + 1);
            if (close < 0) {
                ++i;
                continue;
            }
            value = tag.mid(k + 1, close - k - 1);
            end = close + 1;
        } else {
            while (end < tag.size() && !isBlank(tag[end]) && tag[end] != u'"' && tag[end] != u'\'' && tag[end] != u'>')
                ++end;
            if (end == k) {
                ++i;
                continue;
            }
            value = tag.mid(k, end - k);
        }
        const QString key = name.toString().toLower();
        if (!out.contains(key))
            out.insert(key, decodeEntities(value.toString()));
        i = end;
    }
    return out;
}

// The text without its <!-- --> comments (an unclosed one stays).
QString withoutComments(const QString &html)
{
    QString out;
    qsizetype last = 0;
    for (qsizetype open = html.indexOf(u"<!--"); open >= 0; open = html.indexOf(u"<!--", last)) {
        const qsizetype close = html.indexOf(u"-->", open + 4);
        if (close < 0)
            break;
        out += QStringView(html).mid(last, open - last);
        last = close + 3;
    }
    if (last == 0)
        return html;
    out += QStringView(html).mid(last);
    return out;
}

// The next start tag named `name` (any case, a whole word) at or after
// `from`: the position of its '<', and in `attrs` the text up to its '>';
// -1 when there is none.
qsizetype findTag(QStringView text, QStringView name, qsizetype from, QStringView *attrs)
{
    for (qsizetype i = from; (i = text.indexOf(u'<', i)) >= 0; ++i) {
        const qsizetype afterName = i + 1 + name.size();
        if (afterName > text.size() || text.mid(i + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (afterName < text.size() && isWordChar(text[afterName]))
            continue;
        const qsizetype close = text.indexOf(u'>', afterName);
        if (close < 0)
            return -1;
        *attrs = text.mid(afterName, close - afterName);
        return i;
    }
    return -1;
}

// The position of the next "</object>" (any case, blanks before '>') at or
// after `from`, and in `end` the position after it; -1 when there is none.
qsizetype findObjectEnd(QStringView text, qsizetype from, qsizetype *end)
{
    for (qsizetype i = from; (i = text.indexOf(u"</object", i, Qt::CaseInsensitive)) >= 0; ++i) {
        qsizetype j = i + 8;
        while (j < text.size() && isBlank(text[j]))
            ++j;
        if (j < text.size() && text[j] == u'>') {
            *end = j + 1;
            return i;
        }
    }
    return -1;
}

} // namespace

HostPage parseHostPage(const QString &html, QString *error)
{
    HostPage page;
    // Comments may hold example markup; they are not part of the page.
    const QString text = withoutComments(html);
    const QStringView view(text);

    QStringView objectAttrs;
    const qsizetype object = findTag(view, u"object", 0, &objectAttrs);
    qsizetype contentStart = object < 0 ? -1 : object + 1 + 6 + objectAttrs.size() + 1;
    qsizetype objectEnd = 0;
    const qsizetype contentEnd = object < 0 ? -1 : findObjectEnd(view, contentStart, &objectEnd);
    if (contentEnd < 0) {
        if (error)
            *error = QStringLiteral("the page has no <object> element");
        return page;
    }
    const QString classId = attributes(objectAttrs).value(QStringLiteral("classid"));
    page.classId = classId.startsWith(QLatin1String("clsid:"), Qt::CaseInsensitive) ? classId.mid(6) : classId;

    const QStringView content = view.mid(contentStart, contentEnd - contentStart);
    QStringView paramAttrs;
    for (qsizetype at = 0; (at = findTag(content, u"param", at, &paramAttrs)) >= 0; at += 1 + 5 + paramAttrs.size() + 1) {
        const auto a = attributes(paramAttrs);
        const QString name = a.value(QStringLiteral("name"));
        if (!name.isEmpty())
            page.params.append({name, a.value(QStringLiteral("value"))});
    }
    return page;
}

#include "richtext/RVXMLBase.h"
#include "platform/core/ReadUpTo.h"

#include "platform/text/Cp1252.h"
#include "platform/xml/XmlEscape.h"

#include <QIODevice>
#include <cstdint>
#include <cstring>
#include <type_traits>

// ---------------------------------------------------------------- lists

TXMLAttr *TXMLAttrList::Add(const QString &name, const QString &value)
{
    m_items.push_back(std::make_unique<TXMLAttr>(TXMLAttr{name, value}));
    return m_items.back().get();
}

TXMLAttr *TXMLAttrList::Find(const QString &name) const
{
    for (const auto &a : m_items)
        if (a->Name.compare(name, Qt::CaseInsensitive) == 0)
            return a.get();
    return nullptr;
}

QString TXMLAttrList::Value(const QString &name) const
{
    const TXMLAttr *a = Find(name);
    return a ? a->Value : QString();
}

TXMLTag *TXMLTagList::Add(const QString &tagText, TXMLTag *parent, TXMLTree *tree)
{
    m_items.push_back(std::make_unique<TXMLTag>(tagText, tree, parent));
    return m_items.back().get();
}

TXMLTag *TXMLTagList::AddCopy(const TXMLTag &tag, TXMLTag *parent, TXMLTree *tree)
{
    TXMLTag *t = Add(QString(), parent, tree);
    t->AssignFrom(tag);
    return t;
}

TXMLTag *TXMLTagList::Find(const QString &name) const
{
    for (const auto &t : m_items)
        if (t->Name.compare(name, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

// ---------------------------------------------------------------- tag

namespace {

bool isBlank(QChar c) { return c.unicode() <= ' '; }

QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

} // namespace

TXMLTag::TXMLTag(const QString &tagText, TXMLTree *tree, TXMLTag *parent) : Parent(parent), Tree(tree)
{
    Level = parent ? parent->Level + 1 : -1;
    const QStringView s = trimmed(tagText);
    // The name runs to the first blank: a space, and also a tab or line end,
    // which some writers put between the name and the first attribute.
    qsizetype i = 0;
    while (i < s.size() && !isBlank(s[i]))
        ++i;
    Name = s.left(i).toString();
    const QStringView rest = s.mid(i);
    qsizetype pos = 0;
    while (pos < rest.size()) {
        const qsizetype eq = rest.indexOf(QLatin1Char('='), pos);
        if (eq < 0)
            break;
        // The value is quoted with double or single quotes, whichever comes first.
        qsizetype q = eq + 1;
        while (q < rest.size() && rest[q] != QLatin1Char('"') && rest[q] != QLatin1Char('\''))
            ++q;
        if (q >= rest.size())
            break;
        const qsizetype close = rest.indexOf(rest[q], q + 1);
        if (close < 0)
            break;
        Attr.Add(trimmed(rest.mid(pos, eq - pos)).toString(), DecodeXmlText(rest.mid(q + 1, close - q - 1), true));
        pos = close + 1;
    }
}

TXMLTag::~TXMLTag() = default;

void TXMLTag::AssignFrom(const TXMLTag &src)
{
    Name = src.Name;
    Text = src.Text;
    WideText = src.WideText;
    CDATA = src.CDATA;
    Wide = src.Wide;
    Attr.Clear();
    for (const auto &a : src.Attr)
        Attr.Add(a->Name, a->Value);
    Items.Clear();
    for (const auto &c : src.Items)
        Items.AddCopy(*c, this, Tree);
}

// ---------------------------------------------------------------- tree

TXMLTree::TXMLTree(const QString &encoding) : TXMLTag(QString(), this, nullptr), Encoding(encoding) {}

bool TXMLTree::IsWideName(const QString &name) const { return WideNames.contains(name, Qt::CaseInsensitive); }

void TXMLTree::AddWideName(const QString &name)
{
    if (!IsWideName(name))
        WideNames.append(name);
}

void TXMLTree::setElementText(TXMLTag *tag, QStringView text) const
{
    if (IsWideName(tag->Name))
        tag->WideText = DecodeXmlWideText(text);
    else
        tag->Text = DecodeXmlText(text);
}

void TXMLTree::Parse(QStringView text)
{
    Items.Clear();
    Attr.Clear();
    Text.clear();
    WideText.clear();
    Truncated = false;
    if (text.size() > MaxLength) {
        Truncated = true;
        return;
    }
    TXMLTag *cur = this;
    int depth = 0;
    qsizetype elements = 0;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (true) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), pos);
        if (lt < 0) {
            if (pos < n)
                setElementText(cur, text.mid(pos));
            break;
        }
        if (lt > pos)
            setElementText(cur, text.mid(pos, lt - pos));
        const QStringView at = text.mid(lt);
        if (at.startsWith(QLatin1String("<![CDATA["), Qt::CaseInsensitive)) {
            const qsizetype end = text.indexOf(QLatin1String("]]>"), lt + 9);
            if (end < 0)
                break;
            cur->Text = text.mid(lt + 9, end - lt - 9).toString();
            cur->CDATA = true;
            pos = end + 3;
        } else if (at.startsWith(QLatin1String("<!--"))) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), lt + 4);
            if (end < 0)
                break;
            pos = end + 3;
        } else if (at.startsWith(QLatin1String("<?"))) {
            const qsizetype end = text.indexOf(QLatin1String("?>"), lt + 2);
            if (end < 0)
                break;
            TXMLTag decl(text.mid(lt + 2, end - lt - 2).toString(), this, nullptr);
            if (decl.HasName("xml"))
                if (const TXMLAttr *enc = decl.Attr.Find(QStringLiteral("encoding")))
                    Encoding = enc->Value;
            pos = end + 2;
        } else if (at.startsWith(QLatin1String("<!"))) {
            // A document type declaration (with an optional internal subset in
            // brackets) is skipped, so the root stays at the top.
            qsizetype i = lt + 2;
            int bracket = 0;
            while (i < n) {
                const QChar c = text[i];
                if (c == QLatin1Char('['))
                    ++bracket;
                else if (c == QLatin1Char(']') && bracket > 0)
                    --bracket;
                else if (c == QLatin1Char('>') && bracket == 0)
                    break;
                ++i;
            }
            if (i >= n)
                break;
            pos = i + 1;
        } else {
            const qsizetype gt = text.indexOf(QLatin1Char('>'), lt + 1);
            if (gt < 0)
                break;
            const QStringView tagText = trimmed(text.mid(lt + 1, gt - lt - 1));
            pos = gt + 1;
            if (tagText.startsWith(QLatin1Char('/'))) {
                if (cur == this)
                    break;
                cur = cur->Parent;
                --depth;
            } else if (tagText.endsWith(QLatin1Char('/'))) {
                if (depth >= MaxDepth || ++elements > MaxElements) {
                    Truncated = true;
                    break;
                }
                cur->Items.Add(tagText.chopped(1).toString(), cur, this);
            } else {
                if (depth >= MaxDepth || ++elements > MaxElements) {
                    Truncated = true;
                    break;
                }
                cur = cur->Items.Add(tagText.toString(), cur, this);
                ++depth;
            }
        }
    }
}

void TXMLTree::LoadFromStream(QIODevice &stream)
{
    // One byte past the cap tells a document that is too long.
    const QByteArray bytes = ReadUpTo(stream, qint64(MaxLength) + 1);
    Parse(QString::fromUtf8(bytes));
}

// ---------------------------------------------------------------- escapes

namespace {

// Where the writer puts what it writes: the text itself, or only its
// length. The length of a saved document is found by the same walk that
// writes it, so the two never differ.
struct LengthOut {
    qsizetype size = 0;
    // The length of an element's text where the caller knows it (-1 where not).
    const XmlTextLengthHint *hint = nullptr;
    LengthOut &operator+=(QStringView s)
    {
        size += s.size();
        return *this;
    }
    LengthOut &operator+=(QLatin1String s)
    {
        size += s.size();
        return *this;
    }
    LengthOut &operator+=(QChar)
    {
        ++size;
        return *this;
    }
};

// "&#code;", made in place: text of another script is written a
// reference a character.
template <typename Out>
void appendRef(Out &out, char32_t code)
{
    char16_t digits[10];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + code % 10);
        code /= 10;
    } while (code > 0);
    char16_t ref[13] = {u'&', u'#'};
    int k = 2;
    while (n > 0)
        ref[k++] = digits[--n];
    ref[k++] = u';';
    out += QStringView(ref, k);
}

// Walks text by code point; a lone surrogate counts as U+FFFD.
template <typename F>
void forEachCodePoint(QStringView text, F f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else if (c.isSurrogate()) {
            f(char32_t(0xFFFD));
        } else {
            f(char32_t(c.unicode()));
        }
    }
}

// The markup characters (the double quote only in attributes) as their
// references; false for any other character, which the narrow and wide
// writers write each in their own way (control characters, blanks among
// them, as numeric references).
template <typename Out>
bool escapeMarkup(Out &out, char32_t c, bool attribute)
{
    const QLatin1String reference = xml::referenceFor(c, {.quotes = attribute, .blanks = false});
    if (reference.isEmpty())
        return false;
    out += reference;
    return true;
}

// Narrow text: characters of Windows-1252 as their byte code, others by code point.
template <typename Out>
void appendNarrowChar(Out &out, char32_t c)
{
    if (c >= 32 && c <= 127) {
        out += QChar(char16_t(c));
        return;
    }
    if (c < 0x10000) {
        const int b = Cp1252::fromUnicode(QChar(char16_t(c)));
        if (b >= 128 && b < 256 && Cp1252::toUnicode((unsigned char)b) == QChar(char16_t(c))) {
            appendRef(out, char32_t(b));
            return;
        }
    }
    appendRef(out, c);
}

// Whether a unit of narrow text stands as itself: printable ASCII but the
// markup characters (and the double quote in attributes).
inline bool plainNarrow(char16_t u, bool attribute)
{
    return u - 32u <= 95u && u != '&' && u != '<' && u != '>' && (!attribute || u != '"');
}

// The end of the run of plain units from i. Long runs (an essay's text,
// counted on every key near its limit) are checked eight units at a time
// with the compiler's vector types: '<' and '>' differ by one bit, so
// (u | 2) == '>' finds both.
qsizetype plainRunEnd(QStringView text, qsizetype i, bool attribute)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
#if defined(__GNUC__)
    using Units = std::uint16_t __attribute__((vector_size(16)));
    using Words = std::uint64_t __attribute__((vector_size(16)));
    constexpr qsizetype kLanes = 8, kBlock = 4 * kLanes;
    const std::uint16_t quote = attribute ? u'"' : 0xFFFFu;
    for (; i + kBlock <= n; i += kBlock) {
        Units bad = {};
        for (qsizetype k = 0; k < kBlock; k += kLanes) {
            Units u;
            std::memcpy(&u, p + i + k, sizeof u);
            bad |= Units((u - 32) > 95) | Units((u | 2) == u'>') | Units(u == u'&') | Units(u == quote);
        }
        const Words any = Words(bad);
        if (any[0] | any[1])
            break;
    }
#endif
    while (i < n && plainNarrow(p[i], attribute))
        ++i;
    return i;
}

template <typename Out>
void escapeNarrowInto(Out &out, QStringView text, bool attribute)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype run = plainRunEnd(text, i, attribute);
        out += text.mid(i, run - i);
        if (run == n)
            break;
        // One code point (a surrogate pair), or a lone surrogate.
        const qsizetype units = text[run].isHighSurrogate() && run + 1 < n && text[run + 1].isLowSurrogate() ? 2 : 1;
        forEachCodePoint(text.mid(run, units), [&](char32_t c) {
            if (!escapeMarkup(out, c, attribute))
                appendNarrowChar(out, c);
        });
        i = run + units;
    }
}

QString escapeNarrow(QStringView text, bool attribute)
{
    QString out;
    out.reserve(text.size() + 16);
    escapeNarrowInto(out, text, attribute);
    return out;
}

template <typename Out>
void escapeWideInto(Out &out, QStringView text)
{
    forEachCodePoint(text, [&](char32_t c) {
        if (escapeMarkup(out, c, false))
            return;
        // Control characters are written as references so that line ends
        // and tabs survive the reader's blank normalisation.
        if (c >= 32 && c < 256)
            out += QChar(char16_t(c));
        else
            appendRef(out, c);
    });
}

template <typename Out>
void writeText(Out &out, const TXMLTag &tag)
{
    if constexpr (std::is_same_v<Out, LengthOut>) {
        if (out.hint && *out.hint) {
            const qsizetype known = (*out.hint)(tag.Text, tag.Wide);
            if (known >= 0) {
                out.size += known;
                return;
            }
        }
    }
    if (tag.Wide)
        escapeWideInto(out, tag.Text);
    else
        escapeNarrowInto(out, tag.Text, false);
}

// One element per line, each line ended by CR LF; the children of an
// element on the lines between its start and end tags.
template <typename Out>
void writeTag(const TXMLTag &tag, Out &out, bool indent)
{
    const QString pad = indent && tag.Level > 0 ? QString(tag.Level, QLatin1Char('\t')) : QString();
    out += QStringView(pad);
    out += QLatin1Char('<');
    out += QStringView(tag.Name);
    for (const auto &a : tag.Attr) {
        out += QLatin1Char(' ');
        out += QStringView(a->Name);
        out += QLatin1String("=\"");
        escapeNarrowInto(out, a->Value, true);
        out += QLatin1Char('"');
    }
    if (tag.Text.isEmpty() && tag.Items.Count() == 0) {
        out += QLatin1String(" />\r\n");
        return;
    }
    out += QLatin1Char('>');
    writeText(out, tag);
    if (tag.Items.Count() > 0) {
        out += QLatin1String("\r\n");
        for (const auto &c : tag.Items)
            writeTag(*c, out, indent);
        out += QStringView(pad);
    }
    out += QLatin1String("</");
    out += QStringView(tag.Name);
    out += QLatin1String(">\r\n");
}

template <typename Out>
void writeTree(const TXMLTree &tree, Out &out, bool indent)
{
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"");
    escapeNarrowInto(out, tree.Encoding, true);
    out += QLatin1String("\"?>\r\n");
    if (tree.Items.Count() > 0)
        writeTag(*tree.Items.Items(0), out, indent);
}

// Replaces line ends and tabs by spaces (a lone CR stays).
QString normaliseBlanks(QStringView text)
{
    QString s;
    s.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
            s += QLatin1Char(' ');
            ++i;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            s += QLatin1Char(' ');
        } else {
            s += c;
        }
    }
    return s;
}

// One pass over the entities, so that every reference decodes exactly once:
// "&amp;lt;" gives "&lt;", never "<". A numeric reference that does not parse
// stays as written.
QString decodeEntities(const QString &s, bool wide)
{
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c != QLatin1Char('&')) {
            out += c;
            ++i;
            continue;
        }
        // References are short: look for the ";" only a few characters on,
        // so text full of "&" stays linear.
        const qsizetype rel = QStringView(s).mid(i + 1, 12).indexOf(QLatin1Char(';'));
        const qsizetype semi = rel < 0 ? -1 : i + 1 + rel;
        if (semi < 0) {
            out += c;
            ++i;
            continue;
        }
        const QStringView name = QStringView(s).mid(i + 1, semi - i - 1);
        bool done = true;
        if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name.startsWith(QLatin1Char('#'))) {
            QStringView num = name.mid(1);
            int base = 10;
            if (num.startsWith(QLatin1Char('x')) || num.startsWith(QLatin1Char('X'))) {
                base = 16;
                num = num.mid(1);
            }
            bool ok = !num.isEmpty();
            quint32 code = 0;
            for (QChar d : num) {
                const int v = base == 16 ? (d.isDigit() ? d.digitValue()
                                                         : (d.toLower() >= QLatin1Char('a') && d.toLower() <= QLatin1Char('f')
                                                                ? d.toLower().unicode() - 'a' + 10 : -1))
                                         : (d >= QLatin1Char('0') && d <= QLatin1Char('9') ? d.unicode() - '0' : -1);
                if (v < 0) {
                    ok = false;
                    break;
                }
                code = code * quint32(base) + quint32(v);
                if (code > 0x10FFFF) {
                    ok = false;
                    break;
                }
            }
            if (!ok)
                done = false;
            else if (code < 256 && !wide)
                out += Cp1252::toUnicode((unsigned char)code);
            else if (code >= 0x10000) {
                const char32_t cp = code;
                out += QString::fromUcs4(&cp, 1);
            } else
                out += QChar(char16_t(code));
        } else
            done = false;
        if (done)
            i = semi + 1;
        else {
            out += c;
            ++i;
        }
    }
    // Surrogate code units that found no partner become U+FFFD.
    for (qsizetype k = 0; k < out.size(); ++k) {
        const QChar c = out[k];
        if (c.isHighSurrogate() && k + 1 < out.size() && out[k + 1].isLowSurrogate())
            ++k;
        else if (c.isSurrogate())
            out[k] = QChar(0xFFFD);
    }
    return out;
}

} // namespace

QString EscapeXmlChars(QStringView text)
{
    QString out;
    out.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) { appendNarrowChar(out, c); });
    return out;
}

QString EscapeXmlText(QStringView text) { return escapeNarrow(text, false); }

QString EscapeXmlAttr(QStringView text) { return escapeNarrow(text, true); }

QString EscapeXmlWideText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    escapeWideInto(out, text);
    return out;
}

void TXMLTree::WriteLines(QStringList &lines, bool indent) const
{
    lines.clear();
    if (Items.Count() == 0)
        return;
    // Escaped text holds no line break: the lines are those the writer ends.
    QString body;
    writeTag(*Items.Items(0), body, indent);
    body.chop(2);
    lines = body.split(QLatin1String("\r\n"));
}

QString TXMLTree::SaveToString(bool indent) const
{
    QString out;
    writeTree(*this, out, indent);
    return out;
}

qsizetype TXMLTree::SavedLength(bool indent, const XmlTextLengthHint &hint) const
{
    LengthOut out;
    out.hint = &hint;
    writeTree(*this, out, indent);
    return out.size;
}

qsizetype XmlTextLength(QStringView text, bool wide)
{
    LengthOut out;
    if (wide)
        escapeWideInto(out, text);
    else
        escapeNarrowInto(out, text, false);
    return out.size;
}

void TXMLTree::SaveToStream(QIODevice &stream, bool indent) const { stream.write(SaveToString(indent).toUtf8()); }

QString DecodeXmlText(QStringView text, bool attribute)
{
    Q_UNUSED(attribute); // "&quot;" is decoded in text as well as in attributes
    QString out = decodeEntities(normaliseBlanks(text), false);
    // Narrow text speaks Windows-1252. A C1 control that arrives as a
    // character (a byte reference such as "&#146;" that a standard XML
    // parser has already turned into U+0092) is that code page's character:
    // a curly quote, a dash or the euro sign, never a control.
    for (QChar &c : out)
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = Cp1252::toUnicode((unsigned char)c.unicode());
    return out;
}

QString DecodeXmlWideText(QStringView text) { return decodeEntities(normaliseBlanks(text), true); }

int PosFrom(const QString &part, const QString &text, int start)
{
    if (start < 1)
        start = 1;
    if (part.isEmpty() || start > text.size())
        return 0;
    return int(text.indexOf(part, start - 1)) + 1;
}

QString ReplaceAllFrom(const QString &text, const QString &part, const QString &replacement)
{
    if (part.isEmpty())
        return text;
    QString s = text;
    qsizetype pos = 0;
    while ((pos = s.indexOf(part, pos)) >= 0) {
        s.replace(pos, part.size(), replacement);
        pos += replacement.size();
    }
    return s;
}

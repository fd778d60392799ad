/*
 * Turns an XML document into indented text, then into UTF-8 bytes. WriteToStream resets the shared
 * state and has WriteDocument emit the declaration and walk the tree, with WriteNode and
 * WriteElement calling each other for nested content. All of them append to m_out, while m_pending
 * holds how many line breaks the next request may count as already written. Encoding, CR LF
 * conversion and control character removal happen once at the end, over the finished text.
 */
#include "richtext/XMLFormat.h"

#include "platform/xml/XmlEscape.h"

#include <QBuffer>
#include <QIODevice>
#include <libxml/tree.h>

// The returned reference points into the Rules vector, so it holds only until the next rule is
// added.
TXMLFormatRule &TXMLFormat::AddRule(const QString &tagName, bool indentContents, int beforeStart, int afterStart,
                                    int beforeEnd, int afterEnd)
{
    TXMLFormatRule r;
    r.TagName = tagName;
    r.IndentContents = indentContents;
    r.LineBreakBeforeStart = beforeStart;
    r.LineBreakAfterStart = afterStart;
    r.LineBreakBeforeEnd = beforeEnd;
    r.LineBreakAfterEnd = afterEnd;
    Rules.push_back(r);
    return Rules.back();
}

// The first rule that matches wins, so a later duplicate has no effect. Indexes are cached rather
// than pointers because they survive a reallocation of Rules. Misses are not cached and scan the
// list again.
const TXMLFormatRule *TXMLFormat::FindRule(const QString &name)
{
    const QString key = name.toCaseFolded();
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return &Rules[size_t(*it)];
    for (size_t i = 0; i < Rules.size(); ++i)
        if (Rules[i].TagName.compare(name, Qt::CaseInsensitive) == 0) {
            m_cache.insert(key, int(i));
            return &Rules[i];
        }
    return nullptr;
}

QByteArray XmlFormatToUtf8(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    auto put = [&](char32_t c) {
        if (c < 0x80)
            out.append(char(c));
        else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // For example, U+20AC becomes E2 82 AC.
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u == '\n') {
            out.append("\r\n");
        } else if (u < 32 && u != '\t' && u != '\r') {
            // other control characters are left out
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A valid pair is joined into one code point and gives four bytes; the low half is
            // then skipped so it is not taken for a lone surrogate.
            put(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            // A lone surrogate would make the review data unreadable; it is
            // written as the replacement character instead of failing the write.
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return out;
}

void TXMLFormat::WriteToStream(QIODevice &stream, const xml::XmlDocument &doc)
{
    // Rules is public and may have changed since the last write, which would leave cached indexes
    // wrong.
    m_cache.clear();
    m_out.clear();
    m_pending = 0;
    WriteDocument(doc);
    stream.write(XmlFormatToUtf8(m_out));
    m_out.clear();
}

QByteArray TXMLFormat::WriteToBytes(const xml::XmlDocument &doc)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    WriteToStream(buf, doc);
    return bytes;
}

void TXMLFormat::WriteDocument(const xml::XmlDocument &doc)
{
    xmlDocPtr d = doc.raw();
    QString version = d && d->version ? QString::fromUtf8(reinterpret_cast<const char *>(d->version)) : QString();
    if (version.isEmpty())
        version = QStringLiteral("1.0");
    m_out += QStringLiteral("<?xml version=\"") + version + QStringLiteral("\" encoding=\"UTF-8\"");
    // libxml2 keeps a negative value when the document stated no standalone, and the attribute is
    // then left out.
    if (d && d->standalone >= 0)
        m_out += QStringLiteral(" standalone=\"") + (d->standalone ? QStringLiteral("yes") : QStringLiteral("no"))
            + QLatin1Char('"');
    m_out += QStringLiteral("?>\n");
    // The break after the declaration is not counted, so a root whose rule asks for one break
    // before its start follows an empty line.
    m_pending = 0;
    if (!d)
        return;
    for (xmlNodePtr c = d->children; c; c = c->next)
        WriteNode(xml::XmlNode(c), 0);
}

void TXMLFormat::WriteNode(const xml::XmlNode &node, int depth)
{
    if (node.isElement()) {
        WriteElement(node.toElement(), depth);
        return;
    }
    // Text or other content now ends the output, so earlier breaks no longer count and the next
    // request is written in full.
    m_pending = 0;
    m_out += node.toString(false);
}

void TXMLFormat::WriteElement(const xml::XmlElement &element, int depth)
{
    const QString name = element.tagName();
    const TXMLFormatRule *rule = FindRule(name);
    if (rule)
        WriteLineBreaks(rule->LineBreakBeforeStart, true, depth);
    m_out += QLatin1Char('<');
    m_out += name;
    for (const xml::XmlAttribute &a : element.attributes()) {
        m_out += QLatin1Char(' ');
        m_out += a.name;
        m_out += QLatin1String("=\"");
        xml::appendEscaped(m_out, a.value, xml::kAttributeValue);
        m_out += QLatin1Char('"');
    }
    const bool hasChildren = !element.firstChild().isNull();
    if (!hasChildren)
        m_out += QLatin1Char('/');
    m_out += QLatin1Char('>');
    m_pending = 0;
    if (rule) {
        WriteLineBreaks(rule->LineBreakAfterStart, false, depth);
        m_pending = rule->LineBreakAfterStart;
    }
    if (hasChildren) {
        // Without IndentContents the children restart at depth 0, not at the parent's depth.
        const int childDepth = rule && rule->IndentContents ? depth + 1 : 0;
        for (xml::XmlNode c = element.firstChild(); !c.isNull(); c = c.nextSibling())
            WriteNode(c, childDepth);
        if (rule)
            WriteLineBreaks(rule->LineBreakBeforeEnd, true, depth);
        m_out += QLatin1String("</") + name + QLatin1Char('>');
        m_pending = 0;
    }
    if (rule) {
        WriteLineBreaks(rule->LineBreakAfterEnd, false, depth);
        m_pending = rule->LineBreakAfterEnd;
    } else
        m_pending = 0;
}

// Writes only the breaks still lacking: with count 2 and m_pending 1, one is added. The indent
// follows even when none was lacking, since the earlier break left the line unindented. A count of
// 0 adds no indent, which keeps inline tags within their line.
void TXMLFormat::WriteLineBreaks(int count, bool indent, int depth)
{
    for (int i = 0; i < count - m_pending; ++i)
        m_out += QLatin1Char('\n');
    if (indent && count > 0)
        WriteIndent(depth);
}

void TXMLFormat::WriteIndent(int depth)
{
    if (depth > 0 && Indent > 0)
        m_out += QString(depth * Indent, QLatin1Char(' '));
}

#include "richtext/RVXMLFromDom.h"

#include "platform/xml/XmlEscape.h"

namespace {

// Writes the start tag; an element without children is closed at once.
void appendStart(QString &out, const xml::XmlElement &element)
{
    out += QLatin1Char('<');
    out += element.tagName();
    for (const xml::XmlAttribute &a : element.attributes()) {
        out += QLatin1Char(' ');
        out += a.name;
        out += QLatin1String("=\"");
        xml::appendEscaped(out, a.value, xml::kAttributeValue);
        out += QLatin1Char('"');
    }
    out += element.firstChild().isNull() ? QLatin1String("/>") : QLatin1String(">");
}

void appendEnd(QString &out, const xml::XmlNode &element)
{
    out += QLatin1String("</") + element.nodeName() + QLatin1Char('>');
}

} // namespace

QString RichTextXmlOf(const xml::XmlElement &element)
{
    QString out;
    if (element.isNull())
        return out;
    // Walked without recursion: the document's depth is the parser's to bound.
    xml::XmlNode node = element;
    while (true) {
        if (const xml::XmlElement e = node.toElement(); !e.isNull()) {
            appendStart(out, e);
            if (const xml::XmlNode first = e.firstChild(); !first.isNull()) {
                node = first;
                continue;
            }
        } else if (node.isText()) {
            const bool itemText = node.parent().toElement().firstChildElement().isNull();
            xml::appendEscaped(out, node.textContent(), {.quotes = false, .blanks = itemText});
        }
        // Comments and processing instructions say nothing to the reader.
        // The node is written: on to the next, closing the elements it ends.
        while (true) {
            if (node == element)
                return out;
            if (const xml::XmlNode next = node.nextSibling(); !next.isNull()) {
                node = next;
                break;
            }
            node = node.parent();
            appendEnd(out, node);
        }
    }
}

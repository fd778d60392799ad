/*
 * Moves one choice between its stored XML element and memory, and prepares its content for
 * embedding in running text. The content stays a serialized string in Text, so WriteXml and
 * ContentXml each parse it afresh and must cope with text that does not parse. The chosen state
 * takes no part in reading or writing.
 */
#include "answers/QMXMCAnswer.h"

#include "answers/QMXMultChoice.h"
#include "problem/AttrParsers.h"

TQMXMCAnswer::TQMXMCAnswer(TQMXMultChoice *owner) : Message(owner ? owner->Problem() : nullptr), m_owner(owner) {}

void TQMXMCAnswer::ReadXml(const xml::XmlElement &element)
{
    if (m_owner)
        Message.SetProblem(m_owner->Problem());
    // A missing flag reads as false, which is why WriteXml can leave out the flags that are not
    // set.
    Correct = AttrToBool(element.attribute("correct"), false);
    Fixed = AttrToBool(element.attribute("fixed"), false);
    // If there are several "rvxml" children, the last one wins.
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("rvxml"))
            Text = child.toString();
        else if (child.hasTag("msg"))
            Message.ReadXml(child);
    }
}

void TQMXMCAnswer::WriteXml(xml::XmlElement &element) const
{
    if (Correct)
        element.setAttribute("correct", QStringLiteral("1"));
    if (Fixed)
        element.setAttribute("fixed", QStringLiteral("1"));
    if (!Text.isEmpty()) {
        try {
            const xml::XmlDocument doc = xml::XmlDocument::parse(Text);
            if (!doc.documentElement().isNull())
                element.appendCopy(doc.documentElement());
        } catch (const std::exception &) {
            // Text that is not XML cannot have come from a document; there
            // is nothing to write.
        }
    }
    if (Message.NamesSteps()) {
        xml::XmlElement msg = element.appendElement(QStringLiteral("msg"));
        Message.WriteXml(msg);
    }
}

QString TQMXMCAnswer::ContentXml() const
{
    if (Text.isEmpty())
        return {};
    try {
        const xml::XmlDocument doc = xml::XmlDocument::parse(Text);
        const xml::XmlElement root = doc.documentElement();
        if (root.isNull() || !root.hasTag("rvxml"))
            return {};
        xml::XmlElement document = root.firstChildElement();
        if (document.isNull() || !document.hasTag("document"))
            return {};
        QString out;
        bool first = true;
        // Only the first child gets br="0"; with three paragraphs, the second and third keep their
        // own line breaks. The change is made in the locally parsed document, so Text stays as it
        // was.
        for (xml::XmlElement child : document.childElements()) {
            if (first)
                child.setAttribute("br", QStringLiteral("0"));
            first = false;
            out += child.toString();
        }
        return out;
    } catch (const std::exception &) {
        return {};
    }
}

/*
 * Keeps the XML of a section that may occur several times and writes it back merged, holding
 * handles into the problem's own document and copies of elements from elsewhere.
 */
#include "problem/QMXKeptSection.h"

#include "problem/QMXProblem.h"

TQMXKeptSection::TQMXKeptSection(TQMXElement *owner, const QString &sectionTag)
    : TQMXElement(owner), m_sectionTag(sectionTag)
{
}

void TQMXKeptSection::ReadXml(const xml::XmlElement &element)
{
    TQMXProblem *problem = GetProblem();
    if (problem && problem->OwnsSourceNode(element)) {
        m_kept.append(element);
        return;
    }
    if (!m_copies)
        m_copies.emplace();
    xml::XmlElement holder = m_copies->documentElement();
    // All copies share one root, created with the first of them.
    if (holder.isNull())
        holder = m_copies->createRoot(QStringLiteral("kept"));
    m_kept.append(holder.appendCopy(element).toElement());
}

void TQMXKeptSection::WriteXml(xml::XmlElement &element)
{
    for (const xml::XmlElement &kept : m_kept)
        for (const xml::XmlAttribute &a : kept.attributes())
            if (!element.hasAttribute(a.name.toUtf8().constData()))
                element.setAttribute(a.name, a.value);
    for (const xml::XmlElement &kept : m_kept)
        for (xml::XmlNode child = kept.firstChild(); child; child = child.nextSibling())
            element.appendCopy(child);
}

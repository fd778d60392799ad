#include "problem/QMXSectionPlaceholder.h"

TQMXSectionPlaceholder::TQMXSectionPlaceholder(TQMXElement *owner, const QString &sectionTag)
    : TQMXElement(owner), m_sectionTag(sectionTag)
{
}

void TQMXSectionPlaceholder::ReadXml(const xml::XmlElement &element)
{
    xml::XmlElement kept = m_kept.documentElement();
    if (kept.isNull()) {
        m_kept.setRootCopy(element);
        return;
    }
    for (const xml::XmlAttribute &a : element.attributes())
        if (!kept.hasAttribute(a.name.toUtf8().constData()))
            kept.setAttribute(a.name, a.value);
    for (xml::XmlNode child = element.firstChild(); child; child = child.nextSibling())
        kept.appendCopy(child);
}

void TQMXSectionPlaceholder::WriteXml(xml::XmlElement &element)
{
    xml::XmlElement kept = m_kept.documentElement();
    if (kept.isNull())
        return;
    for (const xml::XmlAttribute &a : kept.attributes())
        element.setAttribute(a.name, a.value);
    for (xml::XmlNode child = kept.firstChild(); child; child = child.nextSibling())
        element.appendCopy(child);
}

QStringList TQMXObjectSectionPlaceholder::ObjectTags() const
{
    QStringList tags;
    for (const xml::XmlElement &e : KeptElement().childElements()) {
        QString tag = e.tagName();
        if (!tags.contains(tag, Qt::CaseInsensitive))
            tags.append(tag);
    }
    return tags;
}

/*
 * Keeps the element an object was read from, as a handle into the problem's document or as a copy
 * of its own, and writes its content back on save.
 */
#include "problem/QMXPlaceholderObject.h"

#include "platform/core/SharedText.h"
#include "problem/QMXProblem.h"

TQMXPlaceholderObject::TQMXPlaceholderObject(TQMXObjectHolder *holder, TQMXObjectKind kind)
    : TQMXNamedObject(holder)
{
    Tag = sharedtext::ofUtf8(ObjectKindInfo(kind).WriteTag);
    SetObjectKind(kind);
}

void TQMXPlaceholderObject::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    if (Problem() && Problem()->OwnsSourceNode(element)) {
        m_copy.reset();
        m_kept = element;
        return;
    }
    // The old copy stays alive until the handle points into the new one; moving the pointer leaves
    // the new document in place.
    auto copy = std::make_unique<xml::XmlDocument>();
    m_kept = copy->setRootCopy(element);
    m_copy = std::move(copy);
}

void TQMXPlaceholderObject::WriteXml(xml::XmlElement &element)
{
    // Nothing was read, so the base attributes are all there is to write.
    if (m_kept.isNull()) {
        TQMXNamedObject::WriteXml(element);
        return;
    }
    for (const xml::XmlAttribute &a : m_kept.attributes())
        if (a.name != QLatin1String("name"))
            element.setAttribute(a.name, a.value);
    for (xml::XmlNode child = m_kept.firstChild(); child; child = child.nextSibling())
        element.appendCopy(child);
}

void TQMXPlaceholderObject::Clear()
{
    // The handle goes before the document it may point into.
    m_kept = xml::XmlElement();
    m_copy.reset();
}

bool TQMXPlaceholderObject::CanAssignFrom(const TQMXNamedObject &source) const
{
    const auto *other = qobject_cast<const TQMXPlaceholderObject *>(&source);
    return other && other->ObjectKind() == ObjectKind();
}

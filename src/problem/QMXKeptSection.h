// A problem section kept as read: it holds the section's XML exactly as
// loaded and writes it back unchanged, so a problem document survives a load
// and save whole. The style section builds on it to keep what it does not
// interpret itself.
#pragma once

#include "problem/QMXElement.h"

#include <optional>

class TQMXKeptSection : public TQMXElement
{
public:
    TQMXKeptSection(TQMXElement *owner, const QString &sectionTag);

    // Keeps a copy of the element. When a document holds the section more
    // than once, the children of each are kept in order and the attributes
    // of the first occurrence win.
    void ReadXml(const xml::XmlElement &element) override;
    // Copies the kept attributes and children into the element.
    void WriteXml(xml::XmlElement &element) override;

private:
    QString m_sectionTag;
    // Sections of the problem's loaded document are kept as handles into it
    // (the problem keeps that document until its next reset); sections of
    // any other document are copied into our own, made when first needed
    // (most sections never need it).
    QList<xml::XmlElement> m_kept;
    std::optional<xml::XmlDocument> m_copies;
};

// Stands in for a kind of object whose class is not registered: it keeps the
// element it was read from and writes it back unchanged, so a problem with
// every kind of object survives a load and save whole. It reads the base
// attributes too, so points, comments and the common flag take part in
// scoring and imports like those of any object. It has no control.
#pragma once

#include "problem/QMXNamedObject.h"

#include <memory>

class TQMXPlaceholderObject : public TQMXNamedObject
{
    Q_OBJECT
public:
    TQMXPlaceholderObject(TQMXObjectHolder *holder, TQMXObjectKind kind);

    void ReadXml(const xml::XmlElement &element) override;
    // The kept attributes (but the name, which the manager writes) and
    // children, in their order.
    void WriteXml(xml::XmlElement &element) override;
    void Clear() override;
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override { return nullptr; }
    // Only a placeholder of the same kind.
    bool CanAssignFrom(const TQMXNamedObject &source) const override;

private:
    // An element of the problem's loaded document is kept as a handle (the
    // problem keeps that document as long as its objects); any other is
    // copied into our own document, made only then (a document is costly to
    // create, and most placeholders never need one).
    xml::XmlElement m_kept;
    std::unique_ptr<xml::XmlDocument> m_copy;
};

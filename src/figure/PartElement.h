// A group of figure elements: it owns its children and draws them, in the
// order they were added, each with its own copy of the group's combined
// matrix. A group turns and scales about its origin and then moves by its
// translation; it has no pen and no brush.
#pragma once

#include "figure/AbstractElement.h"

class TPartElement : public TAbstractElement
{
public:
    TPartElement();
    ~TPartElement() override;

    QString GetElementName() const override { return QStringLiteral("Part"); }
    void Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m) override;

    const std::vector<std::unique_ptr<TAbstractElement>> &Children() const { return m_children; }
    // Takes the element as the last child and answers it.
    TAbstractElement *AddChild(std::unique_ptr<TAbstractElement> child);
    // Frees the child (nothing when it is not one).
    void RemoveChild(TAbstractElement *child);
    // Frees every child, the last first.
    void ClearChildren();

    void ReadXml(const xml::XmlElement &) override {}
    void WriteXml(xml::XmlElement &) override {}

private:
    std::vector<std::unique_ptr<TAbstractElement>> m_children;
};

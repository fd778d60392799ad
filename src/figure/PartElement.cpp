/*
 * Owns the child elements of a group and draws them under the group's matrix.
 */
#include "figure/PartElement.h"

#include <algorithm>

TPartElement::TPartElement()
{
    HasPen = false;
    HasBrush = false;
    UsePositionFromOrigin();
}

TPartElement::~TPartElement() { ClearChildren(); }

void TPartElement::Draw(TShapePainter &painter, TViewPort &viewport, TMatrix3x3 &m)
{
    if (!Visible)
        return;
    ApplyTransform(m);
    for (const auto &child : m_children) {
        // A child may change the matrix it is given, so without the copy its transform would carry
        // over to the next sibling.
        TMatrix3x3 copy = m;
        child->Draw(painter, viewport, copy);
    }
}

TAbstractElement *TPartElement::AddChild(std::unique_ptr<TAbstractElement> child)
{
    child->m_parent = this;
    m_children.push_back(std::move(child));
    // The argument is empty after the move, so the pointer is read back from the list.
    return m_children.back().get();
}

void TPartElement::RemoveChild(TAbstractElement *child)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(), [child](const auto &c) { return c.get() == child; });
    // Erasing destroys the child, and the caller's pointer is dead afterwards.
    if (it != m_children.end())
        m_children.erase(it);
}

void TPartElement::ClearChildren()
{
    while (!m_children.empty())
        m_children.pop_back();
}

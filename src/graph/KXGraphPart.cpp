/*
 * Keeps each part filed with the graph its owner belongs to. Construction and SetOwner attach a
 * part, destruction and SetOwner detach it, and both steps pass down to the parts it owns, so a
 * whole subtree moves together.
 */
#include "graph/KXGraphPart.h"

TKXGraphPart::TKXGraphPart(QObject *owner, TKXGraphPartKind kind) : QObject(owner), m_kind(kind)
{
    // This runs before the derived constructor, so InsertPart must not rely on the part's
    // overrides or derived fields.
    attach();
}

TKXGraphPart::~TKXGraphPart()
{
    detach();
}

void TKXGraphPart::attach()
{
    m_graph = graph::GraphModel::Of(parent());
    if (m_graph)
        m_graph->InsertPart(this);
    for (QObject *child : children())
        if (auto *part = qobject_cast<TKXGraphPart *>(child))
            part->attach();
}

void TKXGraphPart::detach()
{
    for (QObject *child : children())
        if (auto *part = qobject_cast<TKXGraphPart *>(child))
            part->detach();
    if (m_graph)
        m_graph->RemovePart(this);
    m_graph = nullptr;
}

void TKXGraphPart::SetOwner(QObject *owner)
{
    if (owner == parent())
        return;
    // Detaching must come before the new parent is set, because attach overwrites m_graph and the
    // old graph would keep the part.
    detach();
    setParent(owner);
    attach();
}

void TKXGraphPart::Changed()
{
    if (m_graph)
        m_graph->Changed();
}

void TKXGraphPart::SetVisible(bool value)
{
    SetAndChange(*this, m_visible, value);
}

void TKXGraphPart::SetUseAltYAxis(bool value)
{
    SetAndChange(*this, m_useAltYAxis, value);
}

TKXGraphAxis *TKXGraphPart::GetXAxis() const
{
    return m_graph->AxisX();
}

TKXGraphAxis *TKXGraphPart::GetYAxis() const
{
    return m_useAltYAxis ? m_graph->AltAxisY() : m_graph->AxisY();
}

void TKXGraphPart::AssignBase(TKXGraphPart &to) const
{
    to.m_tag = m_tag;
    to.m_visible = m_visible;
    to.m_useAltYAxis = m_useAltYAxis;
    to.Hint = Hint;
}

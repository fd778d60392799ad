#include "graphing/GraphManager.h"

#include "graph/KXCustomGraph.h"
#include "graph/KXGraphAxis.h"
#include "graphing/GraphObjectFactory.h"

TGraphManager::TGraphManager(TKXCustomGraph *control, TGraphObjectFactory *factory)
    : m_control(control), m_factory(factory)
{
}

void TGraphManager::SelectTool(int kind)
{
    const int newKind = m_factory && m_factory->HasTool(kind) ? kind : 0;
    if (newKind == m_toolKind)
        return;
    m_toolKind = newKind;
    if (OnObjectsChanged)
        OnObjectsChanged(this);
}

void TGraphManager::ApplySnapMode() { ++m_snapApplyCount; }

double TGraphManager::GetSnapX() const
{
    switch (SnapMode) {
    case smGrid:
        return m_control ? m_control->AxisX()->GetTickSpacing() : 0;
    case smCustom:
        return SnapX;
    default:
        return 0;
    }
}

double TGraphManager::GetSnapY() const
{
    switch (SnapMode) {
    case smGrid:
        return m_control ? m_control->AxisY()->GetTickSpacing() : 0;
    case smCustom:
        return SnapY;
    default:
        return 0;
    }
}

int TGraphManager::GetDrawnObjectCount() const { return 0; }

void TGraphManager::ClearDrawnObjects()
{
    // No drawn object kinds exist yet; parts tagged by answers (negative
    // tags too) are not drawn objects and stay.
}

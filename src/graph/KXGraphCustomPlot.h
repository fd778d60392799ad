// The base of curves drawn on a graph (function and scatter plots, drawn
// lines and curves): a colour, a line style, whether the curve bounds the
// fills of regions, and whether it escapes the clipping to the plot
// rectangle. Kinds draw themselves; the region pass asks them for their
// outline alone (Draw with maskOnly), visible or not.
#pragma once

#include "graph/KXGRUtils.h"
#include "graph/KXGraphPart.h"

class TKXGraphCustomPlot : public TKXGraphPart
{
public:
    explicit TKXGraphCustomPlot(QObject *owner) : TKXGraphPart(owner, TKXGraphPartKind::Plot) {}

    TColor GetColor() const { return m_color; }
    void SetColor(TColor value) { SetAndChange(*this, m_color, value); }
    TKXGRLineStyle GetLineStyle() const { return m_lineStyle; }
    void SetLineStyle(TKXGRLineStyle value) { SetAndChange(*this, m_lineStyle, value); }
    bool GetNoRegion() const { return m_noRegion; }
    void SetNoRegion(bool value) { SetAndChange(*this, m_noRegion, value); }
    bool GetNoClip() const { return m_noClip; }
    void SetNoClip(bool value) { SetAndChange(*this, m_noClip, value); }

    // Kept for the plot's owner; the graph neither sets nor reads them.
    void *OwnerData = nullptr;
    bool OwnerFlag = false;

private:
    TColor m_color = 0;
    TKXGRLineStyle m_lineStyle = grSolid;
    bool m_noRegion = false;
    bool m_noClip = false;
};

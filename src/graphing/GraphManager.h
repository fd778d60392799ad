// Turns a graph control into a drawing surface: the current tool, the snap
// settings and the drawn objects of the graph. This is the shell every XY
// graph control owns from its creation: it keeps the tool kind and the snap
// mode and tells its host when the drawn objects change; the tools
// themselves come from the factory, which makes none yet, so selecting a
// tool leaves the manager without one.
#pragma once

#include <QObject>
#include <functional>

class TKXCustomGraph;
class TGraphObjectFactory;

class TGraphManager : public QObject
{
    Q_OBJECT
public:
    // Snap modes: 0 the axis grid, 1 none, 2 the custom intervals.
    enum { smGrid = 0, smNone = 1, smCustom = 2 };

    TGraphManager(TKXCustomGraph *control, TGraphObjectFactory *factory);

    TKXCustomGraph *Control() const { return m_control; }
    TGraphObjectFactory *Factory() const { return m_factory; }

    // The kind of the current tool, 0 for none.
    int ToolKind() const { return m_toolKind; }
    // Makes the tool of the kind current when the factory has one; a kind
    // the factory cannot make leaves no tool.
    void SelectTool(int kind);

    int SnapMode = smGrid;
    double SnapX = 0;
    double SnapY = 0;
    // Applies the snap settings to the drawing cursor; counted so hosts can
    // tell when it ran.
    void ApplySnapMode();
    int SnapApplyCount() const { return m_snapApplyCount; }
    // The snap interval of new handles: the tick spacing on the grid, the
    // custom interval, or 0.
    double GetSnapX() const;
    double GetSnapY() const;

    // The student's drawn objects (none can be made yet): cleared before
    // given objects are drawn, and counted.
    void ClearDrawnObjects();
    int GetDrawnObjectCount() const;

    std::function<void(TGraphManager *)> OnObjectsChanged;

private:
    TKXCustomGraph *m_control;
    TGraphObjectFactory *m_factory;
    int m_toolKind = 0;
    int m_snapApplyCount = 0;
};

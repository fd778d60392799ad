// A draggable, focusable point on a graph: answer points, the drawing
// cursor and the vertex handles of drawn objects derive from it. It keeps
// its location in graph units (either coordinate may be infinite: it is
// then shown a few pixels beyond the end of its axis), keeps every move
// inside the axis range and on its snap grid (or on the axis ticks), lets
// its owner veto or change each move through OnMoved, and is drawn on a
// transparent layer of its own, so a move repaints that layer only and
// never renders the graph again.
//
// Every move, whether by the mouse, the keys or content, goes through
// MoveTo. The graph routes the input to its blobs and keeps which one is
// dragged, focused or follows the pointer.
#pragma once

#include "graph/KXGraphPart.h"

#include <cmath>
#include <functional>

enum TKXGraphBlobState { gbMouseDown, gbMouseDrag, gbMouseUp, gbMouseTrack, gbKeyMove, gbFocus };

class TKXGraphBlob;
// May change the new position; what it leaves is not constrained again.
using TKXGraphBlobMovedEvent =
    std::function<void(TKXGraphBlob *sender, double &x, double &y, TKXGraphBlobState state)>;
using TKXNotifyEvent = std::function<void(TKXGraphBlob *sender)>;

class TKXGraphBlob : public TKXGraphPart
{
public:
    explicit TKXGraphBlob(QObject *owner);
    ~TKXGraphBlob() override;

    double GetLocationX() const { return m_locationX; }
    double GetLocationY() const { return m_locationY; }
    // Store the constrained value (the other coordinate is constrained in
    // place) and repaint the graph.
    void SetLocationX(double value);
    void SetLocationY(double value);
    // The pixel of the location; an infinite coordinate lies InfinityOffset
    // pixels beyond the end of its axis.
    int ViewX() const;
    int ViewY() const;

    double GetSnapIntervalX() const { return m_snapIntervalX; }
    void SetSnapIntervalX(double value);
    double GetSnapIntervalY() const { return m_snapIntervalY; }
    void SetSnapIntervalY(double value);
    double GetSnapOriginX() const { return m_snapOriginX; }
    void SetSnapOriginX(double value);
    double GetSnapOriginY() const { return m_snapOriginY; }
    void SetSnapOriginY(double value);
    bool HasSnapGridX() const { return std::abs(m_snapIntervalX) > kNoGrid; }
    bool HasSnapGridY() const { return std::abs(m_snapIntervalY) > kNoGrid; }

    TKXGraphBlobMovedEvent OnMoved;
    TKXNotifyEvent OnFocusGained;
    TKXNotifyEvent OnFocusLost;
    // A press on empty graph space does not take the focus away.
    bool StickyFocus = false;
    int InfinityOffset = 10;
    // Keep the pointer visible while this blob follows it or is dragged.
    bool ShowCursor = false;
    // Moves do not repaint the layer (an owner moving many blobs repaints once).
    bool DisableRedraw = false;
    bool CanMove = true;
    // Without a snap grid, snap to an axis tick on the same pixel.
    bool SnapToTicks = false;

    void SetVisible(bool value) override;
    // Nothing in the base; kinds draw their marker.
    void Draw(Bitmap32 &, bool, TColor32) override {}

    // The axis range, shrunk to the snap grid points inside it.
    virtual void GetSnapLimits(double &xMin, double &xMax, double &yMin, double &yMax);
    virtual void DoFocusGained();
    virtual void DoFocusLost();
    // The blob hit at a point in graph units, or null.
    virtual TKXGraphBlob *HitTest(double x, double y);
    // The single road of every move: constrain, ask OnMoved, store, redraw.
    virtual void MoveTo(TKXGraphBlobState state, double x, double y);
    // Clamps into the (snapped) axis range and snaps to the grid or ticks.
    virtual void ConstrainLocation(double &x, double &y);

    // Arrow-key move by whole snap steps, or by pixels without a grid.
    void StepBy(int stepsX, int stepsY);
    bool GetTrackMouse() const;
    void SetTrackMouse(bool value);
    bool GetFocused() const;
    void SetFocused(bool value);
    // Repaints the blob on its layer (or its owner blob's), not the graph.
    void RedrawLayer();
    // Asks the control to compose its layers again without rendering.
    void InvalidateGraph();
    // The layer the graph made for this blob at its last rendering, or null.
    BitmapLayer *Layer() const;

protected:
    static constexpr double kNoGrid = 1e-8;
    // Stores a location without constraining or repainting.
    void StoreLocation(double x, double y)
    {
        m_locationX = x;
        m_locationY = y;
    }

private:
    void snapToTicks(TKXGraphAxis *axis, double &v) const;
    void setSnap(double &field, double value);

    double m_locationX = 0;
    double m_locationY = 0;
    double m_snapIntervalX = 0;
    double m_snapIntervalY = 0;
    double m_snapOriginX = 0;
    double m_snapOriginY = 0;
};

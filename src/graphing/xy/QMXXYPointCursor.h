// The point marker that the student moves on an XY graph or a number line
// to answer a point question. While it tracks, it follows the pointer as a
// grey dot with guide lines, not yet plotted; once plotted it stands where
// it is, a black dot that grows an amber ring (and, on an XY graph, guide
// lines) while it has the graph's keyboard focus.
//
// In number-line mode Y is pinned to 0, there are no guide lines, and X may
// leave the axis by ten pixels on either side, where the number-line answer
// reads it as an infinity.
#pragma once

#include "graph/KXGraphShapeBlob.h"

enum TQMXPointCursorStyle { pcTracking, pcPlotted };

class TQMXXYPointCursor : public TKXGraphShapeBlob
{
public:
    // `owner` is the graph control (or a part of it).
    explicit TQMXXYPointCursor(QObject *owner);

    TQMXPointCursorStyle GetStyle() const { return m_style; }
    // A change of style updates the look; the same style does nothing.
    void SetStyle(TQMXPointCursorStyle style);
    // Set by the owner right after creation.
    bool NumberLineMode = false;
    // Size, guide lines, pointer tracking and sticky focus from the style,
    // the focus and the mode; then asks the graph to repaint.
    void UpdateAppearance();

    // In number-line mode: ten pixels past either end of the X axis, and
    // Y from 0 to 0.
    void GetSnapLimits(double &xMin, double &xMax, double &yMin, double &yMax) override;
    void DoFocusGained() override;
    void DoFocusLost() override;
    // In number-line mode an X left (right) of the axis goes exactly ten
    // pixels beyond that end with Y = 0; otherwise the usual clamp and snap.
    void ConstrainLocation(double &x, double &y) override;
    void DrawShape(Bitmap32 &bmp, TFixedPoint centre) override;

    // Ten pixels in X axis units (0 without a graph).
    double OverhangX() const;

private:
    TQMXPointCursorStyle m_style = pcTracking;
};

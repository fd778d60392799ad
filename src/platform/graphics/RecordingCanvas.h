// A canvas that draws nothing and writes down every call, in device
// coordinates, with the pen, brush and font in force. Layout tests read the
// record; fuzzers use it as a null canvas.
#pragma once

#include "platform/graphics/Canvas.h"

#include <QStringList>

struct CanvasOp
{
    enum Kind { Line, Rectangle, FillRect, Ellipse, Arc, Text, Image };
    Kind kind;
    QRect rect;         // Rectangle, FillRect, Ellipse, Arc: the covered pixels; Image: its place
    QPoint p1, p2;      // Line: from, to; Arc: start, end point; Text: top-left corner
    QString text;       // Text
    Pen pen;
    Brush brush;
    FontValue font;

    // A short readable form, e.g. "text 3,4 \"ab\"" or "line 0,0-5,0".
    QString toString() const;
};

class RecordingCanvas final : public Canvas
{
public:
    const QVector<CanvasOp> &ops() const { return m_ops; }
    QStringList lines() const;
    void clear() { m_ops.clear(); }
    // The text calls only, in order.
    QVector<CanvasOp> texts() const;

protected:
    QB_CANVAS_PRIMITIVES

private:
    CanvasOp make(CanvasOp::Kind kind) const;
    QVector<CanvasOp> m_ops;
};

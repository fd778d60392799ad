/*
 * Turns each drawing call into a CanvasOp appended to one list, so the record keeps the order of
 * the calls. The do methods start from make, which captures the drawing state, and then fill in
 * only the geometry or text their kind uses. lines and texts build their results from that list
 * and leave it as it is.
 */
#include "platform/graphics/RecordingCanvas.h"

static QString pt(QPoint p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// QRect's bottomRight is the last pixel inside, so one is added to show the edge past it: a
// rectangle at 0,0 of size 5 by 3 prints as "0,0-5,3".
static QString rc(const QRect &r)
{
    return pt(r.topLeft()) + u'-' + pt(r.bottomRight() + QPoint(1, 1));
}

QString CanvasOp::toString() const
{
    switch (kind) {
    case Line: return QStringLiteral("line ") + pt(p1) + u'-' + pt(p2);
    case Rectangle: return QStringLiteral("rectangle ") + rc(rect);
    case FillRect: return QStringLiteral("fill ") + rc(rect);
    case Ellipse: return QStringLiteral("ellipse ") + rc(rect);
    case Arc: return QStringLiteral("arc ") + rc(rect) + u' ' + pt(p1) + u' ' + pt(p2);
    case Text: return QStringLiteral("text ") + pt(p1) + QStringLiteral(" \"") + text + u'"';
    case Image: return QStringLiteral("image ") + rc(rect);
    }
    return {};
}

QStringList RecordingCanvas::lines() const
{
    QStringList out;
    for (const CanvasOp &op : m_ops)
        out << op.toString();
    return out;
}

QVector<CanvasOp> RecordingCanvas::texts() const
{
    QVector<CanvasOp> out;
    for (const CanvasOp &op : m_ops)
        if (op.kind == CanvasOp::Text)
            out << op;
    return out;
}

// Pen, brush and font are stored as they are at the time of the call, so a later change leaves
// earlier records alone.
CanvasOp RecordingCanvas::make(CanvasOp::Kind kind) const
{
    CanvasOp op{kind, {}, {}, {}, {}, pen(), brush(), font()};
    return op;
}

void RecordingCanvas::doLine(QPoint from, QPoint to)
{
    CanvasOp op = make(CanvasOp::Line);
    op.p1 = from;
    op.p2 = to;
    m_ops << op;
}

void RecordingCanvas::doRectangle(const QRect &r)
{
    CanvasOp op = make(CanvasOp::Rectangle);
    op.rect = r;
    m_ops << op;
}

void RecordingCanvas::doFillRect(const QRect &r)
{
    CanvasOp op = make(CanvasOp::FillRect);
    op.rect = r;
    m_ops << op;
}

void RecordingCanvas::doEllipse(const QRect &r)
{
    CanvasOp op = make(CanvasOp::Ellipse);
    op.rect = r;
    m_ops << op;
}

void RecordingCanvas::doArc(const QRect &r, QPoint start, QPoint end)
{
    CanvasOp op = make(CanvasOp::Arc);
    op.rect = r;
    op.p1 = start;
    op.p2 = end;
    m_ops << op;
}

void RecordingCanvas::doText(QPoint topLeft, const QString &text)
{
    CanvasOp op = make(CanvasOp::Text);
    op.p1 = topLeft;
    op.text = text;
    m_ops << op;
}

// Keeps only the place and size; the pixels are not recorded.
void RecordingCanvas::doImage(QPoint topLeft, const QImage &image)
{
    CanvasOp op = make(CanvasOp::Image);
    op.rect = QRect(topLeft, image.size());
    m_ops << op;
}

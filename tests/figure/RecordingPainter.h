// A shape painter that records what elements ask it to draw, one line per
// call ("Polygon 21", "FilledPolygon (0,0) (10,0) ..."), for exact tests
// of the element kinds without pixels.
#pragma once

#include "figure/ShapePainter.h"

#include <QImage>
#include <QStringList>

// Overrides of the painter interface format their arguments into strings in calls, in call order,
// so a test can compare text instead of pixels. The three point-list methods go through record,
// which also keeps the raw points. MoveTo and LineTo pass the pen position on to TShapePainter, so
// code that relies on the base's position still works here.
class RecordingPainter : public TShapePainter
{
public:
    QStringList calls;
    // Grows only in record, so its indexes count point-list calls and do not match the indexes in
    // calls.
    std::vector<std::vector<QPoint>> polygons; // every Polygon/FilledPolygon/Polyline
    // The answer TextExtent gives for any text; a test can set it before drawing to get a known
    // layout without fonts.
    QSize textSize{30, 12};

    static QString pts(const std::vector<QPoint> &p)
    {
        QStringList s;
        for (const QPoint &q : p)
            s << QStringLiteral("(%1,%2)").arg(q.x()).arg(q.y());
        return s.join(' ');
    }
    // Writes left, top, then width and height, not the right and bottom corner: QRect(5, 6, 10,
    // 20) gives "[5,6 10x20]".
    static QString rect(const QRect &r)
    {
        return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    void MoveTo(int x, int y) override
    {
        TShapePainter::MoveTo(x, y);
        calls << QStringLiteral("MoveTo (%1,%2)").arg(x).arg(y);
    }
    QSize TextExtent(const QString &) override { return textSize; }
    void Clear() override { calls << "Clear"; }
    void TextOut(int x, int y, const QString &text) override
    {
        // The text is filled in last, so a "%1" inside it is recorded as written.
        calls << QStringLiteral("TextOut (%1,%2) %3").arg(x).arg(y).arg(text);
    }
    void LineTo(int x, int y, int thickness) override
    {
        calls << QStringLiteral("LineTo (%1,%2) %3").arg(x).arg(y).arg(thickness);
        // Only a line of thickness 1 moves the base's pen to its end; after a thicker one the
        // position stays where it was.
        if (thickness == 1)
            TShapePainter::MoveTo(x, y);
    }
    void SetLineStyle(TKXGRLineStyle style) override { calls << QStringLiteral("Style %1").arg(int(style)); }
    void LineToStyled(int x, int y) override { calls << QStringLiteral("LineToStyled (%1,%2)").arg(x).arg(y); }
    void FrameRect(const QRect &r) override { calls << "FrameRect " + rect(r); }
    void FillRect(const QRect &r) override { calls << "FillRect " + rect(r); }
    void Arc(const QRect &r, int a1, int a2) override
    {
        calls << QStringLiteral("Arc %1 %2 %3").arg(rect(r)).arg(a1).arg(a2);
    }
    void Ellipse(const QRect &r) override { calls << "Ellipse " + rect(r); }
    void FilledEllipse(const QRect &r) override { calls << "FilledEllipse " + rect(r); }
    void Polyline(const std::vector<QPoint> &p) override { record("Polyline", p); }
    void Polygon(const std::vector<QPoint> &p) override { record("Polygon", p); }
    void FilledPolygon(const std::vector<QPoint> &p) override { record("FilledPolygon", p); }
    void StretchImage(const QRect &target, const QImage &) override { calls << "StretchImage " + rect(target); }
    void DrawEquation(int x, int y, TKXEqDocument &) override
    {
        calls << QStringLiteral("DrawEquation (%1,%2)").arg(x).arg(y);
    }
    void DrawImage(int x, int y, const QImage &image) override
    {
        calls << QStringLiteral("DrawImage (%1,%2) %3x%4").arg(x).arg(y).arg(image.width()).arg(image.height());
    }

private:
    // An empty list still counts as a call: it adds an empty entry to polygons and the name with a
    // trailing space to calls.
    void record(const char *what, const std::vector<QPoint> &p)
    {
        polygons.push_back(p);
        calls << QString::fromLatin1(what) + ' ' + pts(p);
    }
};

// A 1:1 viewport over a world of w x h.
#include "figure/ViewPort.h"
inline TViewPort UnitViewPort(int w, int h)
{
    TViewPort vp;
    vp.WindowWidth = w;
    vp.WindowHeight = h;
    vp.WorldWidth = w;
    vp.WorldHeight = h;
    return vp;
}

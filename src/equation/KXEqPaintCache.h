// The picture of an equation as its editor last painted it. After an edit
// only what changed is painted again: the nodes measured anew since (at
// their old place and their new one), the nodes that moved, the marks of
// the lists whose size changed, and the places of the nodes that left the
// tree. The rest of the picture is copied, so a keystroke costs the part
// of the equation it changed rather than a paint of all of it.
//
// A node changes only through an edit that drops its measurement and that
// of every ancestor (see TKXEqNode::InvalidateUpward), so a list neither
// measured anew nor moved holds the same picture as before and is not
// looked into. What a node drew last time is kept on the node itself
// (TKXEqPaintRecord): its place in the document and the bounds of its ink.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontValue.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QVector>

class QPainter;
class TKXEqDocument;
class TKXEqNode;

// Rectangles to repaint, answering quickly whether a rectangle meets any of
// them (painting skips the subtrees that meet none).
class TKXEqDamage
{
public:
    void Add(const QRect &r)
    {
        if (!r.isEmpty())
            m_rects.append(r);
    }
    bool IsEmpty() const { return m_rects.isEmpty(); }
    const QVector<QRect> &Rects() const { return m_rects; }
    // Total area, overlaps counted twice.
    qint64 Area() const;
    // Keeps only what lies inside `bounds` and sorts for Intersects.
    void Finish(const QRect &bounds);
    bool Intersects(const QRect &r) const;

private:
    QVector<QRect> m_rects; // sorted by top once finished
    QVector<int> m_maxBottom; // the lowest bottom of rects[0..i]
};

class TKXEqPaintCache
{
public:
    // Brings the picture up to date with `doc` (laying it out first) and
    // draws it on `painter` with the document's top-left at `origin`,
    // over `background`, in `font` (the document's drawing font and
    // colour, as a fresh paint would start with).
    void Paint(QPainter &painter, TKXEqDocument &doc, QPoint origin, const QColor &background, const FontValue &font);
    // The next paint draws everything.
    void Invalidate() { m_valid = false; }
    // What the last paint drew anew (document coordinates): the whole
    // document after a full paint.
    const QVector<QRect> &LastRepaint() const { return m_lastRepaint; }
    bool LastWasFull() const { return m_lastFull; }

private:
    struct Look
    {
        Pen emptyBoxPen;
        Brush emptyBoxBrush;
        TColor numberColor = 0;
        TColor varColor = 0;
        TColor unmatchedColor = 0;
        bool authoring = false;
        bool operator==(const Look &) const = default;
    };
    static Look lookOf(const TKXEqDocument &doc);
    void walk(TKXEqNode *node, QPoint abs, bool parentRemeasured, bool covered, TKXEqDamage &damage);
    void paintDoc(TKXEqDocument &doc, const FontValue &font, const TKXEqDamage *cull);

    QImage m_image;
    QSize m_size; // the document's size when last painted
    qreal m_dpr = 1.0;
    quint64 m_stamp = 0;
    bool m_valid = false;
    QColor m_background;
    FontValue m_font;
    Look m_look;
    const TKXEqDocument *m_doc = nullptr;
    QVector<QRect> m_lastRepaint;
    bool m_lastFull = false;
};

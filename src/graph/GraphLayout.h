// What the layout pass of a graph works out before anything is drawn: the
// plot rectangle, where each axis puts its tick marks, labels and title,
// and the box of the graph title. The renderer only reads these values, so
// a picture no longer depends on the order in which its pieces are drawn,
// and drawing the same layout twice gives the same pixels.
//
// Text is sized through a TextMeasure: the real one gives the sizes the
// anti-aliased text routines draw; tests may count or fake it.
#pragma once

#include "graph/KXRect.h"
#include "platform/graphics/FontValue.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <vector>

namespace graph {

// Sizes text as the graph draws it.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    // The size of `text` in `font` drawn with anti-aliasing `level`;
    // `flags` are the text flags of DrawTextAA (word break wraps at
    // `wrapWidth`).
    virtual QSize TextSize(const FontValue &font, const QString &text, int level, unsigned flags,
                           int wrapWidth) const = 0;
    // The descent of the font (the turned axis title sits on it).
    virtual double Descent(const FontValue &font) const = 0;

    QSize Extent(const FontValue &font, const QString &text, int level) const
    {
        return TextSize(font, text, level, 0, 0);
    }
};

// The sizes the anti-aliased text routines give.
class AATextMeasure : public TextMeasure
{
public:
    QSize TextSize(const FontValue &font, const QString &text, int level, unsigned flags,
                   int wrapWidth) const override;
    double Descent(const FontValue &font) const override;
};

// One tick of an axis that lies within the axis' pixels.
struct AxisTickBox
{
    int Pixel = 0;
    // Signed length of the mark (0: none) as TickGeometry gives it.
    int Mark = 0;
    bool DrawMark = false;
    // The label and where it goes; an empty text draws no label. A label
    // wrapped onto several lines holds its line breaks, and TextFlags align
    // the lines (DrawTextAA's flags).
    QString Text;
    QRect LabelBox;
    unsigned TextFlags = 0;
    bool operator==(const AxisTickBox &) const = default;
};

struct AxisLayout
{
    bool Visible = false;
    std::vector<AxisTickBox> Ticks;
    // The title: drawn level in TitleBox, or turned a quarter to read
    // upward with its baseline at TitleBaseX and its start at TitleAlong.
    bool HasTitle = false;
    bool TitleTurned = false;
    QRect TitleBox;
    double TitleBaseX = 0;
    int TitleAlong = 0;
    bool operator==(const AxisLayout &) const = default;
};

struct GraphLayout
{
    // The picture the layout is for.
    QSize Size;
    TKXRect PlotRect;
    // The room the plot was given before an isotropic or square fit
    // narrowed it (views that size themselves measure the space around it).
    TKXRect PlotArea;
    // The axes in the order X, Y, alternate Y.
    AxisLayout Axes[3];
    // Where the graph title goes (empty when there is none).
    QRect TitleBox;
    // The outermost row reached by the decorations on the title's side, the
    // lowest row of the axis labels and the leftmost column they reach.
    int TitleY = 0;
    int LabelsBottom = 0;
    int LabelsLeft = 0;
    // The rows taken above and below the plot for the axes' labels, ticks
    // and arrows (a chart sizing itself compares them across widths, since
    // labels that wrap take more rows in a narrower plot).
    int AxisRoomRows = 0;
    bool operator==(const GraphLayout &) const = default;

    // Pushes TitleY outward: down for a title below the plot, up above it.
    void TrackTitleY(bool titleBelow, int y) { TitleY = titleBelow ? std::max(TitleY, y) : std::min(TitleY, y); }
};

// The measure of the real text routines, shared.
const TextMeasure &DefaultTextMeasure();

} // namespace graph

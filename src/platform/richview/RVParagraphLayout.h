// Layout of one paragraph (the items [first, end) of a data) in three steps:
// its items become atoms, the units of line breaking with their sizes; the
// atoms are filled greedily into lines of the paragraph's width (tab stops
// resolved as they are reached); each line gets its height from its atoms and
// is aligned (left, right, centred or justified) and emitted as boxes.
// A full-width item (a rule, a table) is a paragraph of its own with one box.
// Internal to the layout.
#pragma once

#include "platform/richview/RVLayoutEnv.h"
#include "platform/richview/RVListMarker.h"

#include <optional>

namespace rv::detail {

// One unit of line breaking.
struct Atom {
    BoxKind kind = BoxKind::Text;
    int itemNo = 0;
    Item *item = nullptr;
    int seg = 0;             // text: segment index
    qreal width = 0;         // outer width (text: without trailing spaces)
    qreal trailing = 0;      // text: trailing space width
    int spaces = 0;
    qreal above = 0, below = 0; // extent above and below the baseline
    qreal textShift = 0;     // text: baseline raise
    bool breakBefore = true; // a line may end before this atom
    bool forceLine = false;  // item starts a new line
    VAlign vAlign = VAlign::Baseline;
    qreal height = 0;        // rect items: outer height
    qreal spacing = 0;       // rect items: spacing, device pixels
    QString label;

    // Outer size and descent of a rect item; percentWidth is taken against avail.
    static Atom ofRect(RectItem &r, LayoutEnv &env, qreal avail);
};

class ParagraphLayout {
public:
    ParagraphLayout(RVData &data, int first, int end, LayoutEnv &env, qreal width, FormattedData &out);
    // Lays the paragraph out from y; returns the y below it (space after included).
    qreal layout(qreal y);

private:
    // The atoms of one line and their x offsets from the line's left.
    struct LineFill {
        std::vector<size_t> atoms;
        std::vector<qreal> xs;
        qreal left = 0;  // x where the line starts
        qreal avail = 0; // width the line may fill
    };
    struct LineMetrics {
        qreal ascent = 0, descent = 0;
        qreal extra = 0; // line spacing added below the line
    };
    struct LineAlignment {
        qreal offset = 0;   // shift of the whole line
        qreal perSpace = 0; // justification: width added per space
    };

    qreal layoutFullWidth(qreal y);
    qreal beginText(qreal y);

    // Step 1: the items become atoms.
    void collectAtoms();
    void addTextAtoms(TextItem &t, int itemNo, bool force);
    Atom markerAtom(int itemNo, bool force) const;

    // Step 2: line breaking; ai moves past the line's atoms.
    LineFill fillLine(size_t &ai, bool firstLine);
    qreal tabWidth(size_t ai, qreal lineLeft, qreal x);

    // Step 3: line height, alignment, boxes.
    LineMetrics measureLine(const LineFill &line);
    LineAlignment alignLine(const LineFill &line, size_t next) const;
    void emitLine(const LineFill &line, const LineMetrics &m, const LineAlignment &al, qreal y);

    RVData &m_data;
    const int m_first, m_end;
    LayoutEnv &m_env;
    const qreal m_width;
    FormattedData &m_out;
    Item *m_head;
    const ParaStyle &m_ps;
    ParaFrame m_frame;

    // Geometry of the text: indents, insets, where the first line starts.
    qreal m_insets[4] = {0, 0, 0, 0};
    qreal m_left = 0, m_right = 0, m_firstIndent = 0;
    bool m_hasMarker = false;
    qreal m_markerX = 0;
    std::optional<ListMarker> m_marker;
    qreal m_textLeft = 0, m_textWidth = 0;

    std::vector<Atom> m_atoms;
    qreal m_defAscent = 0, m_defDescent = 0; // height of a line without text
};

} // namespace rv::detail

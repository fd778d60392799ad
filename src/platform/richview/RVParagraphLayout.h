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
#include <type_traits>

namespace rv::detail {

// One unit of line breaking.
struct Atom {
    BoxKind kind = BoxKind::Text;
    int itemNo = 0;
    Item *item = nullptr;
    int style = 0;           // text and tabs: the text style
    int start = 0;           // text: first character in the item
    int length = 0;          // text: characters shown (trailing spaces excluded)
    int tail = 0;            // text: characters from start to the end of the item
    qreal width = 0;         // outer width (text: without trailing spaces)
    qreal trailing = 0;      // text: trailing space width
    int spaces = 0;          // text: trailing spaces
    qreal above = 0, below = 0; // extent above and below the baseline
    qreal textShift = 0;     // text: baseline raise
    bool breakBefore = true; // a line may end before this atom
    bool forceLine = false;  // item starts a new line
    VAlign vAlign = VAlign::Baseline;
    qreal height = 0;        // rect items: outer height
    qreal spacing = 0;       // rect items: spacing, device pixels
    int leader = -1;         // tabs: the paragraph's tab stop whose leader fills it
    bool showsMarker = false; // markers: the paragraph's own, showing its text

    // Outer size and descent of a rect item; percentWidth is taken against avail.
    static Atom ofRect(RectItem &r, LayoutEnv &env, qreal avail);
    // Whether a line holding this atom lays out as one holding o: the same
    // item, size and breaking, the characters compared by their start, or
    // with fromEnd by their distance from the end of the item's text. What
    // the line itself works out (a tab's width, the extent of a rect item
    // aligned to the line's text) is left out.
    bool sameAs(const Atom &o, bool fromEnd) const
    {
        if (kind != o.kind || item != o.item || style != o.style || breakBefore != o.breakBefore ||
            forceLine != o.forceLine || vAlign != o.vAlign)
            return false;
        switch (kind) {
        case BoxKind::Text:
            return (fromEnd ? tail == o.tail : start == o.start) && length == o.length && spaces == o.spaces &&
                   width == o.width && trailing == o.trailing && above == o.above && below == o.below &&
                   textShift == o.textShift;
        case BoxKind::Tab:
            return above == o.above && below == o.below;
        default:
            return width == o.width && height == o.height && spacing == o.spacing && showsMarker == o.showsMarker &&
                   (vAlign != VAlign::Baseline || (above == o.above && below == o.below));
        }
    }
};
static_assert(std::is_trivially_copyable_v<Atom>, "atoms are copied by the thousand on every keystroke");

// What each line of a paragraph reads besides its atoms: where the text
// starts and how wide it is, the first line's offset, the height of a line
// without text. Lines laid out under equal geometry from equal atoms are equal.
struct LineGeometry {
    int paraNo = 0;
    qreal textLeft = 0, textWidth = 0, firstOffset = 0;
    qreal defAscent = 0, defDescent = 0;
    bool operator==(const LineGeometry &) const = default;
};

// The lines of one paragraph as a pass laid them out: what they read (the
// geometry and the atoms, kept as the layout made them) and each line's
// right edge of content. The next pass compares them with the paragraph's
// new atoms and lays out again only the lines that read a changed one.
struct ParagraphLines {
    LineGeometry geometry;
    std::vector<Atom> atoms;
    bool hasTab = false;
    std::vector<qreal> rights;
    // Room for the next pass's atoms: the atoms of the pass before last.
    // A long paragraph edited key by key then makes its atoms in lists it
    // already holds, rather than free one every key and have the allocator
    // give the memory back to the system and fault fresh pages in again,
    // which made some keys cost ten times the others.
    std::vector<Atom> spare;
};

class ParagraphLayout {
public:
    ParagraphLayout(RVData &data, int first, int end, LayoutEnv &env, qreal width, FormattedData &out);
    // Lays the paragraph out from y; returns the y below it (space after included).
    qreal layout(qreal y);

    // Laying out again from one line on, in steps. prepare() finds the
    // paragraph's geometry from its top y and makes its atoms; it returns
    // the top of the first line. layoutLines() lays lines out from atom ai
    // (a line start; firstLine for the paragraph's first) at y: it stops
    // before a line that would start at an atom next for which keep(next, y)
    // answers true (y the top of that line) and answers true; or it lays
    // out to the last atom, ends the paragraph (y becomes the y below it,
    // space after included) and answers false. Each line's right edge of
    // content is appended to rights.
    template <class Keep>
    bool layoutLines(size_t ai, bool firstLine, qreal &y, std::vector<qreal> &rights, Keep &&keep);
    qreal prepare(qreal y);
    LineGeometry geometry() const;
    const std::vector<Atom> &atoms() const { return m_atoms; }
    bool hasTab() const { return m_hasTab; }
    std::vector<Atom> takeAtoms() { return std::move(m_atoms); }
    // Gives the layout a list to make its atoms in (emptied, its room kept); before prepare().
    void reuseAtoms(std::vector<Atom> &&room)
    {
        room.clear();
        m_atoms = std::move(room);
    }
    // Whether the paragraph's lines may be moved up or down as they are
    // and come out where a fresh layout would put them: every height and
    // offset they add up is a multiple of 1/256 of a pixel, so the sums
    // hold no rounding.
    bool exactlyMovable(qreal y) const;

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
    // Emits the line's boxes; answers the right edge of its content.
    qreal emitLine(const LineFill &line, const LineMetrics &m, const LineAlignment &al, qreal y);
    void finish(qreal &y);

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
    bool m_hasTab = false;
    qreal m_defAscent = 0, m_defDescent = 0; // height of a line without text
};

template <class Keep>
bool ParagraphLayout::layoutLines(size_t ai, bool firstLine, qreal &y, std::vector<qreal> &rights, Keep &&keep)
{
    while (true) {
        const LineFill line = fillLine(ai, firstLine);
        const LineMetrics m = measureLine(line);
        rights.push_back(emitLine(line, m, alignLine(line, ai), y));
        y += (m.ascent + m.descent) + m.extra;
        firstLine = false;
        if (ai >= m_atoms.size())
            break;
        if (keep(ai, y))
            return true;
    }
    finish(y);
    return false;
}

} // namespace rv::detail

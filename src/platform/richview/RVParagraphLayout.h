// Layout of one paragraph (the items [first, end) of a data) in three steps:
// its items become atoms, the units of line breaking with their sizes; the
// atoms are filled greedily into lines of the paragraph's width (tab stops
// resolved as they are reached); each line gets its height from its atoms and
// is aligned (left, right, centred or justified) and emitted as boxes.
// A full-width item (a rule, a table) is a paragraph of its own with one box.
// The atoms are made as the lines take them: a text item's atoms are the
// segments its measure keeps with what the item's style gives them all, so
// lines laid out again in a long paragraph cost those lines, not the
// paragraph. Internal to the layout.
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
};
static_assert(std::is_trivially_copyable_v<Atom>, "atoms are made and copied by the thousand on every line");

// The atoms of one item: count of them from the paragraph's atom first. A
// text item's atoms are its segments (one empty atom for an empty text),
// made from base, the first one breaking and starting a line as base says,
// the others breaking before them and starting none; any other item's atom
// is base itself.
struct AtomRun {
    size_t first = 0, count = 0;
    Atom base;
    const TextMeasure *measure = nullptr; // text with segments: its measure
};

class ParagraphLayout {
public:
    ParagraphLayout(RVData &data, int first, int end, LayoutEnv &env, qreal width, FormattedData &out);
    // Lays the paragraph out from y; returns the y below it (space after
    // included). Each line's right edge of content goes to rights, if given.
    qreal layout(qreal y, std::vector<qreal> *rights = nullptr);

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
    bool hasTab() const { return m_hasTab; }
    // The paragraph's atoms: how many, one of them, and the atoms of item
    // itemNo (one of [first, end)).
    size_t atomCount() const { return m_count; }
    Atom atom(size_t ai) const;
    const AtomRun &run(int itemNo) const { return m_runs[size_t(itemNo - m_first)]; }
    // The paragraph's frame, from its top to bottom (the bottom of its
    // bottom inset), for a paragraph whose last lines were kept from before.
    ParaFrame frameTo(qreal bottom) const;
    // Whether the paragraph's lines may be moved up or down as they are
    // and come out where a fresh layout would put them: every height and
    // offset they add up is a multiple of 1/256 of a pixel, so the sums
    // hold no rounding.
    bool exactlyMovable(qreal y) const;

private:
    // The atoms of one line (copies: the line sets a tab's width and the
    // extent of a rect item aligned to its text) and their x offsets from
    // the line's left.
    struct LineFill {
        std::vector<Atom> atoms;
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

    // Step 1: the items become runs of atoms.
    void collectAtoms();
    void addRun(const Atom &a, const TextMeasure *measure = nullptr, size_t count = 1);
    void addTextRun(TextItem &t, int itemNo, bool force);
    Atom markerAtom(int itemNo, bool force) const;
    // The run of atom ai (ai below the count).
    const AtomRun &runOf(size_t ai) const;

    // Step 2: line breaking into m_line; ai moves past the line's atoms.
    void fillLine(size_t &ai, bool firstLine);
    // The width of tab a, atom ai, at x of a line starting at lineLeft; sets its width and leader.
    qreal tabWidth(Atom &a, size_t ai, qreal lineLeft, qreal x) const;

    // Step 3: line height, alignment, boxes.
    LineMetrics measureLine(LineFill &line) const;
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

    std::vector<AtomRun> m_runs; // one per item
    size_t m_count = 0;          // atoms
    mutable size_t m_lastRun = 0; // the run an atom was last asked of
    LineFill m_line;             // the line being laid out
    bool m_hasTab = false;
    qreal m_defAscent = 0, m_defDescent = 0; // height of a line without text
};

template <class Keep>
bool ParagraphLayout::layoutLines(size_t ai, bool firstLine, qreal &y, std::vector<qreal> &rights, Keep &&keep)
{
    while (true) {
        fillLine(ai, firstLine);
        const LineMetrics m = measureLine(m_line);
        rights.push_back(emitLine(m_line, m, alignLine(m_line, ai), y));
        y += (m.ascent + m.descent) + m.extra;
        firstLine = false;
        if (ai >= m_count)
            break;
        if (keep(ai, y))
            return true;
    }
    finish(y);
    return false;
}

} // namespace rv::detail

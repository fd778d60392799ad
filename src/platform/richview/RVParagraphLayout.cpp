#include "platform/richview/RVParagraphLayout.h"

#include "platform/richview/RVTableLayout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace rv::detail {

namespace {

// Vertical offsets that are a fraction of a height (raised text, a shifted
// item, percent line spacing) are rounded to 1/64 pixel, the unit font
// metrics come in: every height a line adds up is then a multiple of it,
// and lines moved by a change in height above them land exactly where a
// fresh layout puts them.
qreal inMetricUnits(qreal v)
{
    return std::round(v * 64) / 64;
}

// A multiple of 1/256 well inside the range where doubles add such numbers without rounding.
bool onGrid(qreal v)
{
    const qreal scaled = v * 256;
    return std::abs(scaled) < qreal(1LL << 44) && scaled == std::floor(scaled);
}

} // namespace

Atom Atom::ofRect(RectItem &r, LayoutEnv &env, qreal avail)
{
    const qreal sp = env.px(r.spacing);
    qreal w = 0, h = 0, desc = sp;
    if (auto *c = dynamic_cast<ControlItem *>(&r)) {
        // Widgets measure in screen pixels; on paper they keep their size in inches.
        if (QWidget *wdg = c->control()) {
            w = env.px(wdg->width());
            h = env.px(wdg->height());
            if (r.percentWidth > 0)
                w = std::max<qreal>(0, avail * r.percentWidth / 100.0 - 2 * sp);
        }
        qreal below = env.px(c->descent() - c->spacing); // the control's answer below the baseline
        const qreal room = avail - 2 * sp;
        if (env.fitControlsToLine && avail > 0 && w > room && w > 0) {
            const qreal s = std::max<qreal>(0, room) / w;
            w *= s;
            h *= s;
            below *= s;
        }
        desc = below + sp; // plus spacing
    } else if (auto *p = dynamic_cast<PictureItem *>(&r)) {
        const QSize s = p->displaySize();
        w = env.px(s.width());
        h = env.px(s.height());
        if (r.percentWidth > 0 && w > 0) {
            const qreal nw = std::max<qreal>(0, avail * r.percentWidth / 100.0 - 2 * sp);
            h = h * nw / w;
            w = nw;
        }
    } else if (auto *b = dynamic_cast<BulletItem *>(&r)) {
        if (b->imageList) {
            w = env.px(b->imageList->width);
            h = env.px(b->imageList->height);
        }
    } else if (auto *ci = dynamic_cast<CustomItem *>(&r)) {
        const CustomMetrics m = ci->measure(env.sheet, env.dpi);
        w = m.width;
        h = m.height;
        desc = sp + m.descent;
    }
    Atom a;
    a.spacing = sp;
    a.width = w + 2 * sp;
    a.height = h + 2 * sp;
    a.vAlign = r.vAlign;
    a.below = desc;
    a.above = a.height - desc;
    if (r.vShift != 0) {
        const qreal shift = r.vShiftAbs ? env.px(r.vShift) : inMetricUnits(a.height * r.vShift / 100.0);
        a.above += shift;
        a.below -= shift;
    }
    return a;
}

ParagraphLayout::ParagraphLayout(RVData &data, int first, int end, LayoutEnv &env, qreal width, FormattedData &out)
    : m_data(data), m_first(first), m_end(end), m_env(env), m_width(width), m_out(out), m_head(data.item(first)),
      m_ps(env.sheet.para(m_head->paraNo))
{
    m_frame.firstItem = first;
    m_frame.endItem = end;
    m_frame.paraNo = m_head->paraNo;
}

qreal ParagraphLayout::layout(qreal y, std::vector<qreal> *rights)
{
    if (m_head->isFullWidth()) {
        y = layoutFullWidth(y);
        if (rights)
            rights->push_back(m_out.boxes.back().rect.right());
        return y;
    }
    y = prepare(y);
    std::vector<qreal> own;
    layoutLines(0, true, y, rights ? *rights : own, [](size_t, qreal) { return false; });
    return y;
}

qreal ParagraphLayout::prepare(qreal y)
{
    y = beginText(y);
    collectAtoms();
    return y;
}

LineGeometry ParagraphLayout::geometry() const
{
    LineGeometry g;
    g.paraNo = m_head->paraNo;
    g.textLeft = m_textLeft;
    g.textWidth = m_textWidth;
    g.firstOffset = m_hasMarker ? m_markerX - m_left : m_firstIndent;
    g.defAscent = m_defAscent;
    g.defDescent = m_defDescent;
    return g;
}

bool ParagraphLayout::exactlyMovable(qreal y) const
{
    if (m_ps.lineSpacingType == LineSpacingType::SpaceBetween && !onGrid(m_env.px(m_ps.lineSpacing)))
        return false;
    if (!onGrid(y) || !onGrid(m_defAscent) || !onGrid(m_defDescent) || !onGrid(m_insets[3]) ||
        !onGrid(m_env.px(m_ps.spaceAfter)))
        return false;
    // The atoms of a run share their extent. A rect item aligned to the
    // text of its line takes an extent from the line: left unproven.
    return std::all_of(m_runs.begin(), m_runs.end(), [](const AtomRun &r) {
        const Atom &a = r.base;
        return r.count == 0 || ((a.kind != BoxKind::Rect || a.vAlign == VAlign::Baseline) && onGrid(a.above) &&
                                onGrid(a.below) && onGrid(a.textShift) && onGrid(a.height));
    });
}

ParaFrame ParagraphLayout::frameTo(qreal bottom) const
{
    ParaFrame f = m_frame;
    f.rect.setHeight(bottom - f.rect.top());
    f.textRect = f.rect.adjusted(m_insets[0], m_insets[1], -m_insets[2], -m_insets[3]);
    return f;
}

// Below the last line: the bottom inset, the frame, the space after.
void ParagraphLayout::finish(qreal &y)
{
    y += m_insets[3];
    m_out.paras.push_back(frameTo(y));
    y += m_env.px(m_ps.spaceAfter);
}

// A rule or a table: one box on a line of its own, inside the paragraph's indents.
qreal ParagraphLayout::layoutFullWidth(qreal y)
{
    const qreal left = m_env.px(m_ps.leftIndent), right = m_env.px(m_ps.rightIndent);
    const qreal avail = std::max<qreal>(0, m_width - left - right);
    Box b;
    b.itemNo = m_first;
    b.item = m_head;
    b.lineNo = int(m_out.lines.size());
    if (auto *br = dynamic_cast<BreakItem *>(m_head)) {
        // A rule: its line centred in a band 5 px above and below.
        const qreal lw = std::max<qreal>(1, m_env.px(br->width));
        b.kind = BoxKind::Break;
        b.rect = QRectF(left, y, avail, lw + m_env.px(10));
    } else if (auto *tbl = dynamic_cast<TableItem *>(m_head)) {
        auto ft = std::make_unique<FormattedTable>();
        TableLayout::layout(*tbl, m_env, avail, *ft);
        qreal x = left;
        if (m_ps.alignment == Alignment::Center)
            x += std::max<qreal>(0, (avail - ft->width) / 2);
        else if (m_ps.alignment == Alignment::Right)
            x += std::max<qreal>(0, avail - ft->width);
        b.kind = BoxKind::Table;
        b.rect = QRectF(x, y, ft->width, ft->height);
        b.tableIndex = int(m_out.tables.size());
        m_out.tables.push_back(std::move(ft));
    }
    b.baseline = b.rect.bottom();
    Line ln;
    ln.top = y;
    ln.height = b.rect.height();
    ln.baseline = b.baseline;
    ln.firstBox = int(m_out.boxes.size());
    ln.boxCount = 1;
    ln.firstItem = m_first;
    m_out.contentWidth = std::max(m_out.contentWidth, b.rect.right());
    m_out.boxes.push_back(b);
    m_out.lines.push_back(ln);
    m_frame.rect = m_frame.textRect = b.rect;
    m_out.paras.push_back(m_frame);
    return y + b.rect.height();
}

// Indents, insets and the list marker; returns the y of the first line.
qreal ParagraphLayout::beginText(qreal y)
{
    paraInsets(m_ps, m_env, m_insets);
    m_left = m_env.px(m_ps.leftIndent);
    m_right = m_env.px(m_ps.rightIndent);
    m_firstIndent = m_env.px(m_ps.firstIndent);
    // A list marker at the head of the paragraph takes the level's indents.
    if (auto *mk = dynamic_cast<MarkerItem *>(m_head)) {
        m_marker = ListMarker::resolve(*mk, m_env);
        if (m_marker->level) {
            m_hasMarker = true;
            m_left = m_env.px(m_marker->level->leftIndent);
            m_firstIndent = m_env.px(m_marker->level->firstIndent);
            m_markerX = m_env.px(m_marker->level->markerIndent);
        }
    }
    y += m_env.px(m_ps.spaceBefore);
    m_frame.rect = QRectF(m_left, y, std::max<qreal>(0, m_width - m_left - m_right), 0);
    m_textLeft = m_left + m_insets[0];
    m_textWidth = std::max<qreal>(0, m_width - m_left - m_right - m_insets[0] - m_insets[2]);
    return y + m_insets[1];
}

// ---------------------------------------------------------------- step 1: atoms

void ParagraphLayout::collectAtoms()
{
    {
        auto &f0 = m_env.fonts.get(m_head->isText() ? m_head->styleNo : 0);
        m_defAscent = f0.fm->ascent();
        m_defDescent = f0.fm->descent();
    }
    m_runs.reserve(size_t(m_end - m_first));
    for (int i = m_first; i < m_end; ++i) {
        Item *it = m_data.item(i);
        const bool force = i > m_first && it->newLine && !it->sameAsPrev;
        if (auto *t = dynamic_cast<TextItem *>(it)) {
            addTextRun(*t, i, force);
            continue;
        }
        Atom a;
        a.itemNo = i;
        a.item = it;
        a.forceLine = force;
        if (dynamic_cast<MarkerItem *>(it)) {
            addRun(markerAtom(i, force));
        } else if (auto *tab = dynamic_cast<TabItem *>(it)) {
            a.kind = BoxKind::Tab;
            a.style = tab->textStyleNo;
            m_hasTab = true;
            auto &f = m_env.fonts.get(tab->textStyleNo);
            a.above = f.fm->ascent();
            a.below = f.fm->descent();
            addRun(a);
        } else if (auto *r = dynamic_cast<RectItem *>(it)) {
            Atom rect = Atom::ofRect(*r, m_env, m_textWidth);
            rect.kind = BoxKind::Rect;
            rect.itemNo = i;
            rect.item = it;
            rect.forceLine = force;
            addRun(rect);
        } else {
            addRun(a, nullptr, 0); // no atom
        }
    }
}

void ParagraphLayout::addRun(const Atom &a, const TextMeasure *measure, size_t count)
{
    AtomRun &r = m_runs.emplace_back();
    r.first = m_count;
    r.count = count;
    r.base = a;
    r.measure = measure;
    m_count += count;
}

// One atom per line-breaking segment of the text (one empty atom for an
// empty text, so that it still gives its line a height). A line may break
// before a segment only after spaces or next to a non-text atom.
void ParagraphLayout::addTextRun(TextItem &t, int itemNo, bool force)
{
    auto &f = m_env.fonts.get(t.styleNo);
    measureText(t, f);
    const TextStyle &ts = m_env.sheet.text(t.styleNo);
    const qreal shift = ts.vShift ? inMetricUnits(f.fm->height() * ts.vShift / 100.0) : 0;
    Atom base;
    base.kind = BoxKind::Text;
    base.itemNo = itemNo;
    base.item = &t;
    base.style = t.styleNo;
    base.above = t.measure.ascent + shift;
    base.below = t.measure.descent - shift;
    base.forceLine = force;
    // What the atom before this item is: none, another kind, or text with
    // or without spaces after it.
    const Atom *before = nullptr;
    Atom last;
    if (m_count > 0) {
        last = atom(m_count - 1);
        before = &last;
    }
    if (t.measure.segments.empty()) {
        base.breakBefore = before && before->kind != BoxKind::Text;
        addRun(base);
        return;
    }
    base.breakBefore = !before || before->kind != BoxKind::Text || before->spaces > 0;
    base.textShift = shift;
    addRun(base, &t.measure, t.measure.segments.size());
}

const AtomRun &ParagraphLayout::runOf(size_t ai) const
{
    // Lines take their atoms in order: mostly from the run asked last, or the next.
    if (m_lastRun < m_runs.size()) {
        const AtomRun &r = m_runs[m_lastRun];
        if (ai >= r.first && ai < r.first + r.count)
            return r;
    }
    const auto it = std::upper_bound(m_runs.begin(), m_runs.end(), ai,
                                     [](size_t n, const AtomRun &r) { return n < r.first; });
    // Runs of no atoms share their first with the run after them: the last run starting at or before ai has it.
    auto found = it - 1;
    while (found->count == 0)
        --found;
    m_lastRun = size_t(found - m_runs.begin());
    return *found;
}

Atom ParagraphLayout::atom(size_t ai) const
{
    const AtomRun &r = runOf(ai);
    if (!r.measure)
        return r.base;
    const size_t k = ai - r.first;
    const TextMeasure::Segment &seg = r.measure->segments[k];
    Atom a = r.base;
    a.start = r.measure->start(k);
    a.length = seg.length - seg.spaces;
    a.width = seg.width;
    a.trailing = seg.trailing;
    a.spaces = seg.spaces;
    if (k > 0) {
        a.breakBefore = true;
        a.forceLine = false;
    }
    return a;
}

// The paragraph's own marker shows its text or picture and reaches from the
// level's marker indent to the first-line indent; other markers take no room.
Atom ParagraphLayout::markerAtom(int itemNo, bool force) const
{
    Atom a;
    a.kind = BoxKind::Marker;
    a.itemNo = itemNo;
    a.item = m_data.item(itemNo);
    a.forceLine = force;
    if (itemNo != m_first || !m_marker || !m_marker->level)
        return a;
    if (!m_marker->image.isNull()) {
        a.width = m_env.px(m_marker->image.width());
        a.above = m_env.px(m_marker->image.height());
        a.below = 0;
    } else {
        const QFont mf = ListMarker::font(*m_marker->level, m_env.dpi);
        QFontMetricsF fm(mf);
        a.width = fm.horizontalAdvance(m_marker->text);
        a.above = fm.ascent();
        a.below = fm.descent();
    }
    a.showsMarker = true;
    a.width = std::max(a.width, m_left + m_firstIndent - m_markerX);
    return a;
}

// ---------------------------------------------------------------- step 2: line breaking

// Greedy filling: atoms are taken while they fit; the line ends before the
// first atom that may start a line and does not fit, or before a forced new line.
void ParagraphLayout::fillLine(size_t &ai, bool firstLine)
{
    const bool wrap = !m_ps.noWrap;
    // First-line start relative to the text left: the marker indent for lists.
    const qreal firstOff = m_hasMarker ? m_markerX - m_left : m_firstIndent;
    LineFill &line = m_line;
    line.atoms.clear();
    line.xs.clear();
    line.left = m_textLeft + (firstLine ? firstOff : 0);
    line.avail = m_textWidth - (firstLine ? firstOff : 0);
    qreal x = 0;
    const size_t start = ai;
    for (; ai < m_count; ++ai) {
        Atom a = atom(ai);
        if (ai > start && a.forceLine)
            break;
        qreal w = a.width;
        if (a.kind == BoxKind::Tab)
            w = tabWidth(a, ai, line.left, x);
        if (wrap && ai > start && a.breakBefore && x + w > line.avail + 0.01)
            break;
        line.atoms.push_back(a);
        line.xs.push_back(x);
        x += w + a.trailing;
    }
}

// Sets the width and leader of the tab a, atom ai, at x of a line starting
// at lineLeft: it reaches to the next tab stop (every 48 px past the last
// one), less the text it right-aligns or centres there.
qreal ParagraphLayout::tabWidth(Atom &a, size_t ai, qreal lineLeft, qreal x) const
{
    // Next tab stop right of x (relative to the paragraph's left indent).
    const qreal absX = lineLeft + x - m_left;
    qreal stop = -1;
    TabAlign align = TabAlign::Left;
    int leader = -1;
    for (size_t k = 0; k < m_ps.tabs.size(); ++k) {
        const TabStop &ts = m_ps.tabs[k];
        if (m_env.px(ts.position) > absX + 0.5) {
            stop = m_env.px(ts.position);
            align = ts.align;
            leader = int(k);
            break;
        }
    }
    if (stop < 0) {
        const qreal step = m_env.px(48);
        stop = (std::floor(absX / step) + 1) * step;
    }
    qreal following = 0;
    if (align != TabAlign::Left) {
        for (size_t k = ai + 1; k < m_count; ++k) {
            const Atom next = atom(k);
            if (next.kind == BoxKind::Tab || next.forceLine)
                break;
            following += next.width + (k + 1 < m_count ? next.trailing : 0);
        }
    }
    qreal target = stop - absX;
    if (align == TabAlign::Right)
        target -= following;
    else if (align == TabAlign::Center)
        target -= following / 2;
    a.width = std::max<qreal>(0, target);
    a.leader = leader;
    return a.width;
}

// ---------------------------------------------------------------- step 3: height, alignment, boxes

// The line's extent above and below its baseline. Rect items aligned to the
// top, middle or bottom are placed against the extent of the line's text.
ParagraphLayout::LineMetrics ParagraphLayout::measureLine(LineFill &line) const
{
    qreal textAsc = 0, textDesc = 0;
    for (const Atom &a : line.atoms) {
        if (a.kind == BoxKind::Text || a.kind == BoxKind::Tab) {
            textAsc = std::max(textAsc, a.above);
            textDesc = std::max(textDesc, a.below);
        }
    }
    if (textAsc == 0 && textDesc == 0) {
        textAsc = m_defAscent;
        textDesc = m_defDescent;
    }
    LineMetrics m;
    for (Atom &a : line.atoms) {
        if (a.kind == BoxKind::Rect) {
            switch (a.vAlign) {
            case VAlign::Baseline: break;
            case VAlign::Middle: {
                const qreal mid = (textAsc - textDesc) / 2;
                a.above = a.height / 2 + mid;
                a.below = a.height - a.above;
                break;
            }
            case VAlign::Top:
                a.above = textAsc;
                a.below = a.height - textAsc;
                break;
            case VAlign::Bottom:
                a.below = textDesc;
                a.above = a.height - textDesc;
                break;
            }
        }
        m.ascent = std::max(m.ascent, a.above);
        m.descent = std::max(m.descent, a.below);
    }
    if (line.atoms.empty()) {
        m.ascent = m_defAscent;
        m.descent = m_defDescent;
    }
    if (m_ps.lineSpacingType == LineSpacingType::Percent && m_ps.lineSpacing > 100)
        m.extra = inMetricUnits((m.ascent + m.descent) * (m_ps.lineSpacing - 100) / 100.0);
    else if (m_ps.lineSpacingType == LineSpacingType::SpaceBetween && m_ps.lineSpacing > 0)
        m.extra = m_env.px(m_ps.lineSpacing);
    return m;
}

// Horizontal alignment of a line whose next atom is next. Justified lines
// spread their free room over the spaces between their words; the last line
// of the paragraph and lines ended by a new line stay left-aligned.
ParagraphLayout::LineAlignment ParagraphLayout::alignLine(const LineFill &line, size_t next) const
{
    const bool lastLine = next >= m_count || atom(next).forceLine;
    qreal used = 0;
    if (!line.atoms.empty())
        used = line.xs.back() + line.atoms.back().width;
    const qreal free = line.avail - used;
    LineAlignment al;
    switch (m_ps.alignment) {
    case Alignment::Left: break;
    case Alignment::Right: al.offset = std::max<qreal>(0, free); break;
    case Alignment::Center: al.offset = std::max<qreal>(0, free / 2); break;
    case Alignment::Justify:
        if (!lastLine && free > 0) {
            int spaces = 0;
            for (size_t k = 0; k + 1 < line.atoms.size(); ++k)
                if (line.atoms[k].kind == BoxKind::Text)
                    spaces += line.atoms[k].spaces;
            if (spaces > 0)
                al.perSpace = free / spaces;
        }
        break;
    }
    return al;
}

// The line at y and one box per atom on its baseline.
qreal ParagraphLayout::emitLine(const LineFill &line, const LineMetrics &m, const LineAlignment &al, qreal y)
{
    Line ln;
    ln.top = y;
    ln.height = m.ascent + m.descent;
    ln.baseline = y + m.ascent;
    ln.firstBox = int(m_out.boxes.size());
    ln.firstItem = line.atoms.empty() ? m_first : line.atoms.front().itemNo;
    qreal shiftAcc = 0; // justification room given to the boxes before
    qreal right = 0;
    for (size_t n = 0; n < line.atoms.size(); ++n) {
        const Atom &a = line.atoms[n];
        Box b;
        b.kind = a.kind;
        b.itemNo = a.itemNo;
        b.item = a.item;
        b.lineNo = int(m_out.lines.size());
        b.baseline = ln.baseline;
        qreal bx = line.left + al.offset + line.xs[n] + shiftAcc;
        if (a.kind == BoxKind::Text) {
            b.textStyleNo = a.style;
            b.offset = a.start;
            b.length = a.length;
            b.spaces = a.spaces;
            const qreal extraW = (n + 1 < line.atoms.size()) ? a.spaces * al.perSpace : 0;
            b.rect = QRectF(bx, ln.baseline - a.above, a.width + a.trailing + extraW, a.above + a.below);
            b.textY = ln.baseline - a.textShift;
            shiftAcc += extraW;
        } else {
            b.rect = QRectF(bx, ln.baseline - a.above, a.width, a.above + a.below);
            b.spacing = a.spacing;
            if (a.kind == BoxKind::Tab && a.leader >= 0)
                b.label = m_ps.tabs[size_t(a.leader)].leader;
            else if (a.kind == BoxKind::Marker && a.showsMarker)
                b.label = m_marker->text;
            if (a.kind == BoxKind::Tab)
                b.textStyleNo = a.style;
        }
        right = std::max(right, b.rect.left() + a.width);
        m_out.boxes.push_back(b);
    }
    m_out.contentWidth = std::max(m_out.contentWidth, right);
    ln.boxCount = int(m_out.boxes.size()) - ln.firstBox;
    if (ln.boxCount > 0)
        m_out.boxes.back().lineEnd = true;
    m_out.lines.push_back(ln);
    return right;
}

} // namespace rv::detail

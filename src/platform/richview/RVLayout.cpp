#include "platform/richview/RVLayout.h"

#include "platform/richview/RVLayoutEnv.h"
#include "platform/richview/RVParagraphLayout.h"
#include "platform/richview/RVTableLayout.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstring>

namespace rv {

QRectF Box::inner() const
{
    return rect.adjusted(spacing, spacing, -spacing, -spacing);
}

const Box *FormattedData::boxOfItem(int itemNo) const
{
    for (const Box &b : boxes)
        if (b.itemNo == itemNo)
            return &b;
    return nullptr;
}

namespace detail {

namespace {

using Segment = TextMeasure::Segment;

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Whether the text breaks before the digit at p, where the platform's rules
// said brk. The line-breaking rules of this Qt take figures parted by spaces
// for one number: "12 34 56" has no break, and "1,200 3,400" one after
// "1,". A row of amounts would then be one word, broken wherever the line
// ends. Here the spaces after a figure are a break, as everywhere else in
// the text, and a point or comma between digits is none. Each decision
// looks only at the characters around it, so a window of the text gets the
// same breaks as the whole.
bool breaksBeforeDigit(const QString &s, int p, bool brk)
{
    const QChar before = s.at(p - 1);
    if ((before == QLatin1Char('.') || before == QLatin1Char(',')) && p >= 2 && isDigit(s.at(p - 2)))
        return false;
    if (before != QLatin1Char(' '))
        return brk;
    int q = p - 1;
    while (q > 0 && s.at(q - 1) == QLatin1Char(' '))
        --q;
    return brk || (q > 0 && isDigit(s.at(q - 1)));
}

// The breaks out[first...] of s[from, to) with those before digits mended.
void mendFigureBreaks(const QString &s, int from, int to, std::vector<int> &out, size_t first)
{
    std::vector<int> mended;
    mended.reserve(out.size() - first);
    size_t k = first;
    for (int p = from + 1; p < to; ++p) {
        bool brk = k < out.size() && out[k] == p;
        if (brk)
            ++k;
        if (isDigit(s.at(p)))
            brk = breaksBeforeDigit(s, p, brk);
        if (brk)
            mended.push_back(p);
    }
    out.resize(first);
    out.insert(out.end(), mended.begin(), mended.end());
}

// The line-break positions of s[from, to), from after from up to to
// (to itself always: the end of the text given is a break).
void lineBreaks(const QString &s, int from, int to, std::vector<int> &out)
{
    const size_t first = out.size();
    QTextBoundaryFinder bf(QTextBoundaryFinder::Line, s.constData() + from, to - from);
    for (qsizetype pos = bf.toNextBoundary(); pos > 0; pos = bf.toNextBoundary())
        if (pos < to - from)
            out.push_back(from + int(pos));
    mendFigureBreaks(s, from, to, out, first);
    out.push_back(to);
}

// The segment s[start, end): a word and the spaces after it, measured.
Segment segmentOf(const QString &s, int start, int end, FontCache::Entry &f)
{
    int wordEnd = end;
    while (wordEnd > start && s.at(wordEnd - 1).isSpace())
        --wordEnd;
    Segment seg;
    seg.at = start;
    seg.length = end - start;
    seg.spaces = end - wordEnd;
    seg.width = wordEnd > start ? f.advance(s.mid(start, wordEnd - start)) : 0;
    seg.trailing = seg.spaces ? f.advance(s.mid(wordEnd, end - wordEnd)) : 0;
    return seg;
}

} // namespace

int commonLength(const QChar *a, const QChar *b, int n, int step)
{
    constexpr int kBlock = 32;
    int k = 0;
    while (k + kBlock <= n) {
        const QChar *pa = step > 0 ? a + k : a - k - (kBlock - 1);
        const QChar *pb = step > 0 ? b + k : b - k - (kBlock - 1);
        if (std::memcmp(pa, pb, kBlock * sizeof(QChar)) != 0)
            break;
        k += kBlock;
    }
    while (k < n && a[step * k] == b[step * k])
        ++k;
    return k;
}

namespace {

// Letters the line-breaking rules class as alphabetic: those of the Latin,
// Greek and Cyrillic alphabets. Marks, symbols and punctuation are left
// out: quotes, brackets and the signs of numbers take part in rules that
// reach across spaces.
bool alphabetic(char16_t u)
{
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    const bool latin = u >= 0x00C0 && u <= 0x024F && u != 0x00D7 && u != 0x00F7;
    const bool greekOrCyrillic = u >= 0x0386 && u <= 0x04FF;
    return (latin || greekOrCyrillic) && QChar::isLetter(char32_t(u));
}

bool digit(char16_t u)
{
    return u >= u'0' && u <= u'9';
}

} // namespace

bool dictionaryBreaks(QStringView s)
{
    // Thai, Lao, Tibetan, Myanmar, Khmer, the Tai scripts and their neighbours.
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x0E00 && u <= 0x109F) || (u >= 0x1780 && u <= 0x1AAF) || (u >= 0xA9E0 && u <= 0xAADF);
    });
}

bool freshStart(const QString &s, int pos, bool figures)
{
    if (pos < 2 || pos >= s.size() || s.at(pos - 1) != QLatin1Char(' '))
        return false;
    const char16_t x = s.at(pos - 2).unicode(), y = s.at(pos).unicode();
    const bool letterX = alphabetic(x), letterY = alphabetic(y);
    // A figure beside a letter or a figure: the breaks around figures are
    // decided by their neighbours alone (breaksBeforeDigit).
    return (letterX && letterY) || (figures && ((letterX && digit(y)) || (digit(x) && (letterY || digit(y)))));
}

FreshWindow freshWindow(const QString &s, const TextMeasure &m, int firstChanged, int changedEnd, bool figures)
{
    // The first segment that starts at p or after it.
    const auto firstFrom = [&m](int p) {
        size_t lo = 0, hi = m.segments.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (m.start(mid) < p)
                lo = mid + 1;
            else
                hi = mid;
        }
        return int(lo);
    };
    // Before the change: the last segment that starts fresh two characters
    // or more before its first character (its letter and the one after it
    // unchanged), else the first segment.
    int a = firstFrom(firstChanged + 1) - 1;
    while (a > 0 && !(m.start(size_t(a)) + 2 <= firstChanged && freshStart(s, m.start(size_t(a)), figures)))
        --a;
    // After it: the first that starts fresh two characters or more after
    // its end (the letter and space before it unchanged), else none.
    int b = firstFrom(changedEnd + 2);
    while (b < int(m.segments.size()) && !freshStart(s, m.start(size_t(b)), figures))
        ++b;
    return {std::max(a, 0), b};
}

namespace {

// Characters text `was` has in common with the item's text, at their start
// and at their end (not overlapping): as the item's last change tells,
// else compared.
std::pair<int, int> common(const QString &was, const TextItem &item)
{
    int head = 0, tail = 0;
    if (item.changedFrom(was, head, tail))
        return {head, tail};
    const QString &is = item.text;
    const int wasSize = int(was.size()), isSize = int(is.size());
    const int most = std::min(wasSize, isSize);
    head = commonLength(was.constData(), is.constData(), most, 1);
    tail = commonLength(was.constData() + wasSize - 1, is.constData() + isSize - 1, most - head, -1);
    return {head, tail};
}

// The segments of the text after an edit, from those of the text before it
// (same font): the text is broken again only from a fresh start before the
// characters that changed to one after them (or from its start, or to its
// end, where none stands there). The segments outside are kept (those
// after the window moved by the change in length); the breaking runs from
// the letter of the first fresh start to the end of the segment after the
// window and must find the breaks there as they were. False (nothing
// changed) where a check fails: the caller then breaks the whole text.
bool remeasure(const TextItem &t, TextMeasure &m, FontCache::Entry &f)
{
    const QString &s = t.text;
    const QString &o = m.text;
    const std::vector<Segment> &old = m.segments;
    const int n = int(old.size());
    if (n == 0 || s.isEmpty())
        return false;
    const int oldSize = int(o.size()), newSize = int(s.size());
    auto [prefix, suffix] = common(o, t);
    // Where two measures were joined, the characters around the join count as changed.
    if (m.joinedAt >= 0) {
        prefix = std::min(prefix, m.joinedAt);
        suffix = std::min(suffix, oldSize - m.joinedAt);
    }
    const int delta = newSize - oldSize;
    const int changedEnd = oldSize - suffix; // old characters [prefix, changedEnd) changed
    // What the edit put in may bring a script broken by a dictionary.
    const bool dictionary = m.dictionaryBreaks || dictionaryBreaks(QStringView(s).mid(prefix, newSize - suffix - prefix));
    const auto [a, b] = freshWindow(o, m, prefix, changedEnd, !dictionary);
    const int from = m.start(size_t(a));
    const int to = b < n ? m.start(size_t(b)) + delta : newSize;
    // Break from the letter before the window to the end of the segment after it.
    const int runFrom = a > 0 ? from - 2 : 0;
    const int runTo = b + 1 < n ? m.start(size_t(b + 1)) + delta : newSize;
    std::vector<int> breaks;
    lineBreaks(s, runFrom, runTo, breaks);
    size_t k = 0;
    if (a > 0) {
        if (breaks.front() != from)
            return false;
        k = 1;
    }
    std::vector<Segment> window;
    int start = from;
    for (; k < breaks.size() && breaks[k] <= to; ++k) {
        window.push_back(segmentOf(s, start, breaks[k], f));
        start = breaks[k];
    }
    if (start != to)
        return false;
    // The segment after the window as it was.
    if (b < n && (k + 1 != breaks.size() || breaks[k] != runTo))
        return false;
    // The window takes the place of segments [a, b) in the list itself, so
    // that a long text edited key by key keeps its list's room; the
    // segments after it move by the change in length, through the shift.
    std::vector<Segment> &segs = m.segments;
    m.shiftFromSegment(size_t(b));
    m.shift += delta;
    const size_t was = size_t(b - a), is = window.size();
    if (is > was)
        segs.insert(segs.begin() + b, is - was, Segment());
    else if (is < was)
        segs.erase(segs.begin() + a + std::ptrdiff_t(is), segs.begin() + b);
    std::copy(window.begin(), window.end(), segs.begin() + a);
    m.shiftFrom = size_t(a) + is;
    m.text = s;
    m.joinedAt = -1;
    m.dictionaryBreaks = dictionary;
    return true;
}

} // namespace

AlikeSegments alikeSegments(const QString &was, const TextItem &item)
{
    AlikeSegments r;
    const QString &is = item.text;
    const TextMeasure &measure = item.measure;
    const int n = int(measure.segments.size());
    if (n == 0 || was.isEmpty())
        return r;
    const int oldSize = int(was.size()), newSize = int(is.size());
    const auto [prefix, suffix] = common(was, item);
    // The breaks of both texts read alike from a fresh start that neither
    // text's dictionary script reaches.
    const bool dictionary =
        measure.dictionaryBreaks || dictionaryBreaks(QStringView(was).mid(prefix, oldSize - suffix - prefix));
    const auto [a, b] = freshWindow(is, measure, prefix, newSize - suffix, !dictionary);
    r.head = a;
    r.tail = n - b;
    return r;
}

void measureText(TextItem &t, FontCache::Entry &f)
{
    // What the text's last change tells spares comparing it whole with the text measured.
    int head = 0, tail = 0;
    const bool same = t.changedFrom(t.measure.text, head, tail)
                          ? t.text.size() == t.measure.text.size() && head + tail == t.text.size()
                          : t.measure.text == t.text;
    if (t.measure.fontKey == f.key && t.measure.joinedAt < 0 && same)
        return;
    // An edit of a measured text breaks again only around what it changed.
    if (t.measure.fontKey == f.key && remeasure(t, t.measure, f))
        return;
    TextMeasure m;
    m.fontKey = f.key;
    m.text = t.text;
    m.ascent = f.fm->ascent();
    m.descent = f.fm->descent();
    m.dictionaryBreaks = dictionaryBreaks(t.text);
    const QString &s = t.text;
    if (!s.isEmpty()) {
        std::vector<int> breaks;
        lineBreaks(s, 0, int(s.size()), breaks);
        m.segments.reserve(breaks.size());
        int start = 0;
        for (int end : breaks) {
            m.segments.push_back(segmentOf(s, start, end, f));
            start = end;
        }
    }
    t.measure = std::move(m);
}

namespace {

qreal borderThickness(const ParaBorder &b, qreal scale)
{
    const qreal w = b.width * scale, iw = b.internalWidth * scale;
    switch (b.style) {
    case BorderStyle::None: return 0;
    case BorderStyle::Single: return w;
    case BorderStyle::Double: return 2 * w + iw;
    case BorderStyle::Triple: return 3 * w + 2 * iw;
    case BorderStyle::ThickInside:
    case BorderStyle::ThickOutside: return 3 * w + iw;
    }
    return 0;
}

} // namespace

void paraInsets(const ParaStyle &ps, LayoutEnv &env, qreal (&in)[4])
{
    const qreal t = borderThickness(ps.border, env.scale);
    const bool hasBorder = ps.border.style != BorderStyle::None;
    const bool hasBack = ps.background.color != clNone;
    const Sides &bo = ps.border.borderOffsets;
    const Sides &ko = ps.background.borderOffsets;
    const VisibleSides &vis = ps.border.visibleBorders;
    auto side = [&](int borderOff, int backOff, bool visible) {
        qreal v = 0;
        if (hasBorder && visible)
            v = env.px(borderOff) + t;
        if (hasBack)
            v = std::max(v, env.px(backOff));
        return v;
    };
    in[0] = side(bo.left, ko.left, vis.left);
    in[1] = side(bo.top, ko.top, vis.top);
    in[2] = side(bo.right, ko.right, vis.right);
    in[3] = side(bo.bottom, ko.bottom, vis.bottom);
}

// About as many boxes as the items have words, plus one per item: the box
// list is made once at about its size rather than grown by copies, which on
// a large document touched twice its memory (and, freed and grown again on
// every format, had the system hand it fresh pages each time).
size_t boxesExpected(RVData &data)
{
    size_t n = size_t(data.count());
    for (int i = 0; i < data.count(); ++i)
        if (auto *t = dynamic_cast<TextItem *>(data.item(i)))
            n += size_t(t->text.count(QLatin1Char(' ')));
    return n;
}

void formatData(RVData &data, LayoutEnv &env, qreal width, FormattedData &out)
{
    out.width = width;
    out.boxes.reserve(out.boxes.size() + boxesExpected(data));
    qreal y = 0;
    int i = 0;
    while (i < data.count()) {
        int j = i + 1;
        if (!data.item(i)->isFullWidth())
            while (j < data.count() && !data.item(j)->isFullWidth() && !data.item(j)->startsParagraph())
                ++j;
        y = ParagraphLayout(data, i, j, env, width, out).layout(y);
        i = j;
    }
    out.height = y;
}

// Content widths: the widest unbreakable run (min) and the widest unwrapped line (max).
WidthRange dataWidths(RVData &data, LayoutEnv &env)
{
    WidthRange r;
    int i = 0;
    while (i < data.count()) {
        int j = i + 1;
        Item *head = data.item(i);
        const ParaStyle &ps = env.sheet.para(head->paraNo);
        const qreal indents = env.px(ps.leftIndent) + env.px(ps.rightIndent);
        if (head->isFullWidth()) {
            if (auto *t = dynamic_cast<TableItem *>(head)) {
                const WidthRange tw = TableLayout::widths(*t, env);
                r.min = std::max(r.min, tw.min + indents);
                r.max = std::max(r.max, tw.max + indents);
            }
            i = j;
            continue;
        }
        while (j < data.count() && !data.item(j)->isFullWidth() && !data.item(j)->startsParagraph())
            ++j;
        qreal ins[4];
        paraInsets(ps, env, ins);
        const qreal base = indents + ins[0] + ins[2];
        qreal lineW = std::max<qreal>(0, env.px(ps.firstIndent));
        qreal word = 0; // width of the unbreakable run being built
        for (int k = i; k < j; ++k) {
            Item *it = data.item(k);
            if (k > i && it->newLine && !it->sameAsPrev) {
                r.max = std::max(r.max, base + lineW);
                lineW = 0;
            }
            if (auto *t = dynamic_cast<TextItem *>(it)) {
                auto &f = env.fonts.get(t->styleNo);
                measureText(*t, f);
                for (const auto &seg : t->measure.segments) {
                    word += seg.width;
                    r.min = std::max(r.min, base + word);
                    if (seg.spaces)
                        word = 0;
                    lineW += seg.width + seg.trailing;
                }
            } else if (auto *rect = dynamic_cast<RectItem *>(it)) {
                qreal w = 0; // items sized by a percentage of the width take no room here
                if (rect->percentWidth > 0)
                    w = 0;
                else if (dynamic_cast<TabItem *>(it))
                    w = env.px(48);
                else if (dynamic_cast<MarkerItem *>(it))
                    w = env.px(16);
                else
                    w = Atom::ofRect(*rect, env, 0).width;
                word = 0;
                r.min = std::max(r.min, base + w);
                lineW += w;
            }
        }
        r.max = std::max(r.max, base + lineW);
        i = j;
    }
    r.max = std::max(r.max, r.min);
    return r;
}

} // namespace detail

namespace {

void collectControls(const FormattedData &fd, QPointF origin, std::vector<PlacedControl> &out)
{
    for (const Box &b : fd.boxes) {
        if (b.kind == BoxKind::Rect) {
            if (auto *c = dynamic_cast<ControlItem *>(b.item)) {
                const QRectF r = b.inner().translated(origin);
                out.push_back({c, c->control(), QRect(r.topLeft().toPoint(), QSize(int(std::lround(r.width())), int(std::lround(r.height()))))});
            }
        } else if (b.kind == BoxKind::Table && b.tableIndex >= 0) {
            const FormattedTable &ft = *fd.tables[size_t(b.tableIndex)];
            for (const FormattedCell &fc : ft.cells)
                collectControls(fc.content, origin + b.rect.topLeft() + fc.contentOrigin, out);
        }
    }
}

} // namespace

FormattedData Layout::format(RVData &data, const StyleSheet &sheet, qreal width, int dpi)
{
    detail::LayoutEnv env(sheet, dpi);
    FormattedData out;
    detail::formatData(data, env, std::max<qreal>(0, width), out);
    return out;
}

FormattedData Layout::formatForPage(RVData &data, const StyleSheet &sheet, qreal width, int dpi)
{
    detail::LayoutEnv env(sheet, dpi);
    env.fitControlsToLine = true;
    FormattedData out;
    detail::formatData(data, env, std::max<qreal>(0, width), out);
    return out;
}

qreal Layout::heightForWidth(RVData &data, const StyleSheet &sheet, qreal width, int dpi)
{
    return format(data, sheet, width, dpi).height;
}

WidthRange Layout::widths(RVData &data, const StyleSheet &sheet, int dpi)
{
    detail::LayoutEnv env(sheet, dpi);
    return detail::dataWidths(data, env);
}

std::vector<PlacedControl> placedControls(const FormattedData &fd, QPointF origin)
{
    std::vector<PlacedControl> out;
    collectControls(fd, origin, out);
    return out;
}

const Box *hitTest(const FormattedData &fd, QPointF p, QPointF *origin, const FormattedData **inData)
{
    for (const Box &b : fd.boxes) {
        if (!b.rect.contains(p))
            continue;
        if (b.kind == BoxKind::Table && b.tableIndex >= 0) {
            const FormattedTable &ft = *fd.tables[size_t(b.tableIndex)];
            for (const FormattedCell &fc : ft.cells) {
                const QPointF o = b.rect.topLeft() + fc.contentOrigin;
                if (fc.rect.translated(b.rect.topLeft()).contains(p)) {
                    QPointF sub;
                    const Box *hit = hitTest(fc.content, p - o, &sub, inData);
                    if (hit) {
                        if (origin)
                            *origin = o + sub;
                        return hit;
                    }
                }
            }
        }
        if (origin)
            *origin = QPointF();
        if (inData)
            *inData = &fd;
        return &b;
    }
    return nullptr;
}

qreal itemTop(const FormattedData &fd, int itemNo)
{
    const Box *b = fd.boxOfItem(itemNo);
    if (!b)
        return -1;
    if (b->lineNo >= 0 && b->lineNo < int(fd.lines.size()))
        return fd.lines[size_t(b->lineNo)].top;
    return b->rect.top();
}

} // namespace rv

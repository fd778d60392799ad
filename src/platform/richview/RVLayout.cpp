#include "platform/richview/RVLayout.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QWidget>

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

namespace {

// Fonts and metrics of one formatting pass, per text style.
struct FontCache {
    const StyleSheet &sheet;
    int dpi;
    struct Entry {
        QFont font;
        QString key;
        std::unique_ptr<QFontMetricsF> fm;
    };
    std::map<int, Entry> entries;
    std::map<QString, std::unique_ptr<QFontMetricsF>> markerFonts;

    FontCache(const StyleSheet &s, int d) : sheet(s), dpi(d) {}

    Entry &get(int styleNo)
    {
        auto it = entries.find(styleNo);
        if (it != entries.end())
            return it->second;
        Entry e;
        e.font = sheet.text(styleNo).font(dpi);
        e.key = e.font.key();
        e.fm = std::make_unique<QFontMetricsF>(e.font);
        return entries.emplace(styleNo, std::move(e)).first->second;
    }
};

// Per-document list numbering: counters per list and level.
struct ListCounters {
    std::map<std::pair<int, int>, int> counters;
};

struct Env {
    const StyleSheet &sheet;
    int dpi;
    qreal scale;
    FontCache fonts;
    ListCounters lists;
    Env(const StyleSheet &s, int d) : sheet(s), dpi(d), scale(d / 96.0), fonts(s, d) {}
    qreal px(int v) const { return v * scale; }
};

void formatData(RVData &data, Env &env, qreal width, FormattedData &out);
WidthRange dataWidths(RVData &data, Env &env);

void measureText(TextItem &t, FontCache::Entry &f)
{
    if (t.measure.fontKey == f.key && t.measure.text == t.text)
        return;
    TextMeasure m;
    m.fontKey = f.key;
    m.text = t.text;
    m.ascent = f.fm->ascent();
    m.descent = f.fm->descent();
    const QString &s = t.text;
    if (!s.isEmpty()) {
        QTextBoundaryFinder bf(QTextBoundaryFinder::Line, s);
        int start = 0;
        auto addSegment = [&](int end) {
            if (end <= start)
                return;
            int wordEnd = end;
            while (wordEnd > start && s.at(wordEnd - 1).isSpace())
                --wordEnd;
            TextMeasure::Segment seg;
            seg.start = start;
            seg.length = end - start;
            seg.spaces = end - wordEnd;
            seg.width = wordEnd > start ? f.fm->horizontalAdvance(s.mid(start, wordEnd - start)) : 0;
            seg.trailing = seg.spaces ? f.fm->horizontalAdvance(s.mid(wordEnd, end - wordEnd)) : 0;
            m.segments.push_back(seg);
            start = end;
        };
        for (int pos = bf.toNextBoundary(); pos > 0; pos = bf.toNextBoundary())
            addSegment(pos);
        addSegment(int(s.size()));
    }
    t.measure = std::move(m);
}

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
};

QString romanNumber(int n, bool upper)
{
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char *names[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
    QString r;
    for (int i = 0; i < 13; ++i)
        while (n >= values[i]) {
            r += QLatin1String(names[i]);
            n -= values[i];
        }
    return upper ? r.toUpper() : r;
}

QString alphaNumber(int n, bool upper)
{
    if (n <= 0)
        return QString::number(n);
    QString r;
    while (n > 0) {
        --n;
        r.prepend(QChar(char16_t((upper ? u'A' : u'a') + n % 26)));
        n /= 26;
    }
    return r;
}

QString numberText(const ListLevel &lv, int n)
{
    switch (lv.listType) {
    case ListType::LowerAlpha: return alphaNumber(n, false);
    case ListType::UpperAlpha: return alphaNumber(n, true);
    case ListType::LowerRoman: return romanNumber(n, false);
    case ListType::UpperRoman: return romanNumber(n, true);
    default: return QString::number(n);
    }
}

// The text of a list marker: bullets show their format text; numbered levels
// replace "%N:s" (or "%N") with the counter of level N.
QString markerText(const ListStyle &ls, int level, const std::vector<int> &counts)
{
    const ListLevel &lv = ls.levels[size_t(level)];
    const QString fmt = lv.formatStringW.isEmpty() ? lv.formatString : lv.formatStringW;
    if (!lv.isNumbered() || lv.listType == ListType::ImageListCounter)
        return lv.listType == ListType::Bullet || lv.listType == ListType::UnicodeBullet ? fmt : QString();
    QString out;
    for (int i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == u'%' && i + 1 < fmt.size() && fmt[i + 1].isDigit()) {
            int j = i + 1;
            int n = 0;
            while (j < fmt.size() && fmt[j].isDigit())
                n = n * 10 + fmt[j++].digitValue();
            if (j + 1 < fmt.size() && fmt[j] == u':' && fmt[j + 1] == u's')
                j += 2;
            if (n <= level && n < int(ls.levels.size()))
                out += numberText(ls.levels[size_t(n)], counts[size_t(n)]);
            i = j - 1;
        } else {
            out += fmt[i];
        }
    }
    return out;
}

struct MarkerInfo {
    QString text;
    QImage image;
    const ListLevel *level = nullptr;
};

MarkerInfo resolveMarker(const MarkerItem &m, Env &env)
{
    MarkerInfo info;
    const ListStyle *ls = env.sheet.list(m.listNo);
    if (!ls || ls->levels.empty())
        return info;
    const int level = std::clamp(m.level, 0, int(ls->levels.size()) - 1);
    const ListLevel &lv = ls->levels[size_t(level)];
    info.level = &lv;
    std::vector<int> counts(ls->levels.size(), 0);
    for (size_t l = 0; l < ls->levels.size(); ++l) {
        auto key = std::make_pair(m.listNo, int(l));
        if (int(l) == level) {
            int &c = env.lists.counters[key];
            c = (m.reset || c == 0) ? (m.reset ? m.startFrom : ls->levels[l].startFrom) : c + 1;
            counts[l] = c;
        } else if (int(l) < level) {
            counts[l] = std::max(1, env.lists.counters[key]);
        } else if (lv.levelReset) {
            env.lists.counters.erase(key); // deeper levels restart under a new parent
        }
    }
    info.text = markerText(*ls, level, counts);
    if (lv.listType == ListType::Picture)
        info.image = lv.picture.image;
    else if ((lv.listType == ListType::ImageList || lv.listType == ListType::ImageListCounter) && lv.imageList) {
        int idx = lv.imageIndex;
        if (lv.listType == ListType::ImageListCounter)
            idx += counts[size_t(level)] - 1;
        info.image = lv.imageList->image(idx);
    }
    return info;
}

QFont markerFont(const ListLevel &lv, int dpi)
{
    QFont f(lv.font.name);
    f.setPixelSize(std::max(1, int(std::lround(lv.font.size * dpi / 72.0))));
    f.setBold(lv.font.bold);
    f.setItalic(lv.font.italic);
    f.setUnderline(lv.font.underline);
    f.setStrikeOut(lv.font.strikeOut);
    return f;
}

// Outer size and descent of a rect item; percentWidth is taken against avail.
void measureRect(RectItem &r, Env &env, qreal avail, Atom &a)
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
        desc = env.px(c->descent() - c->spacing) + sp; // the control's answer below the baseline, plus spacing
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
    a.spacing = sp;
    a.width = w + 2 * sp;
    a.height = h + 2 * sp;
    a.vAlign = r.vAlign;
    a.below = desc;
    a.above = a.height - desc;
    if (r.vShift != 0) {
        const qreal shift = r.vShiftAbs ? env.px(r.vShift) : a.height * r.vShift / 100.0;
        a.above += shift;
        a.below -= shift;
    }
}

struct ParaGeometry {
    qreal left = 0, right = 0, first = 0; // indents
    bool hasMarker = false;
    qreal markerX = 0;
};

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

// Insets of the paragraph's text from its frame: border and background offsets plus border lines.
void paraInsets(const ParaStyle &ps, Env &env, qreal (&in)[4])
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

void layoutTable(TableItem &t, Env &env, qreal avail, FormattedTable &ft);

// Formats the paragraph [first, end) starting at y; returns the new y.
qreal formatParagraph(RVData &data, int first, int end, Env &env, qreal width, qreal y, FormattedData &out)
{
    Item *head = data.item(first);
    const ParaStyle &ps = env.sheet.para(head->paraNo);
    ParaFrame frame;
    frame.firstItem = first;
    frame.endItem = end;
    frame.paraNo = head->paraNo;

    if (head->isFullWidth()) {
        const qreal left = env.px(ps.leftIndent), right = env.px(ps.rightIndent);
        const qreal avail = std::max<qreal>(0, width - left - right);
        Box b;
        b.itemNo = first;
        b.item = head;
        b.lineNo = int(out.lines.size());
        if (auto *br = dynamic_cast<BreakItem *>(head)) {
            // A rule: its line centred in a band 5 px above and below.
            const qreal lw = std::max<qreal>(1, env.px(br->width));
            b.kind = BoxKind::Break;
            b.rect = QRectF(left, y, avail, lw + env.px(10));
        } else if (auto *tbl = dynamic_cast<TableItem *>(head)) {
            auto ft = std::make_unique<FormattedTable>();
            layoutTable(*tbl, env, avail, *ft);
            qreal x = left;
            if (ps.alignment == Alignment::Center)
                x += std::max<qreal>(0, (avail - ft->width) / 2);
            else if (ps.alignment == Alignment::Right)
                x += std::max<qreal>(0, avail - ft->width);
            b.kind = BoxKind::Table;
            b.rect = QRectF(x, y, ft->width, ft->height);
            b.tableIndex = int(out.tables.size());
            out.tables.push_back(std::move(ft));
        }
        b.baseline = b.rect.bottom();
        Line ln;
        ln.top = y;
        ln.height = b.rect.height();
        ln.baseline = b.baseline;
        ln.firstBox = int(out.boxes.size());
        ln.boxCount = 1;
        ln.firstItem = first;
        out.contentWidth = std::max(out.contentWidth, b.rect.right());
        out.boxes.push_back(b);
        out.lines.push_back(ln);
        frame.rect = frame.textRect = b.rect;
        out.paras.push_back(frame);
        return y + b.rect.height();
    }

    qreal ins[4];
    paraInsets(ps, env, ins);
    ParaGeometry g;
    g.left = env.px(ps.leftIndent);
    g.right = env.px(ps.rightIndent);
    g.first = env.px(ps.firstIndent);
    // A list marker at the head of the paragraph takes the level's indents.
    std::optional<MarkerInfo> marker;
    if (auto *mk = dynamic_cast<MarkerItem *>(head)) {
        marker = resolveMarker(*mk, env);
        if (marker->level) {
            g.hasMarker = true;
            g.left = env.px(marker->level->leftIndent);
            g.first = env.px(marker->level->firstIndent);
            g.markerX = env.px(marker->level->markerIndent);
        }
    }
    y += env.px(ps.spaceBefore);
    frame.rect = QRectF(g.left, y, std::max<qreal>(0, width - g.left - g.right), 0);
    const qreal textLeft = g.left + ins[0];
    const qreal textWidth = std::max<qreal>(0, width - g.left - g.right - ins[0] - ins[2]);
    y += ins[1];

    // Atoms of the paragraph.
    std::vector<Atom> atoms;
    qreal defAscent = 0, defDescent = 0;
    {
        auto &f0 = env.fonts.get(head->isText() ? head->styleNo : 0);
        defAscent = f0.fm->ascent();
        defDescent = f0.fm->descent();
    }
    for (int i = first; i < end; ++i) {
        Item *it = data.item(i);
        const bool force = i > first && it->newLine && !it->sameAsPrev;
        if (auto *t = dynamic_cast<TextItem *>(it)) {
            auto &f = env.fonts.get(t->styleNo);
            measureText(*t, f);
            const TextStyle &ts = env.sheet.text(t->styleNo);
            const qreal shift = ts.vShift ? (f.fm->height() * ts.vShift / 100.0) : 0;
            if (t->measure.segments.empty()) {
                Atom a;
                a.kind = BoxKind::Text;
                a.itemNo = i;
                a.item = it;
                a.seg = -1;
                a.above = t->measure.ascent + shift;
                a.below = t->measure.descent - shift;
                a.forceLine = force;
                a.breakBefore = !atoms.empty() && atoms.back().kind != BoxKind::Text;
                atoms.push_back(a);
                continue;
            }
            for (size_t s = 0; s < t->measure.segments.size(); ++s) {
                const auto &seg = t->measure.segments[s];
                Atom a;
                a.kind = BoxKind::Text;
                a.itemNo = i;
                a.item = it;
                a.seg = int(s);
                a.width = seg.width;
                a.trailing = seg.trailing;
                a.spaces = seg.spaces;
                a.above = t->measure.ascent + shift;
                a.below = t->measure.descent - shift;
                a.textShift = shift;
                if (s == 0) {
                    a.forceLine = force;
                    a.breakBefore = atoms.empty() || atoms.back().kind != BoxKind::Text || atoms.back().spaces > 0;
                }
                atoms.push_back(a);
            }
        } else if (dynamic_cast<MarkerItem *>(it)) {
            Atom a;
            a.kind = BoxKind::Marker;
            a.itemNo = i;
            a.item = it;
            a.forceLine = force;
            if (i == first && marker && marker->level) {
                if (!marker->image.isNull()) {
                    a.width = env.px(marker->image.width());
                    a.above = env.px(marker->image.height());
                    a.below = 0;
                } else {
                    const QFont mf = markerFont(*marker->level, env.dpi);
                    QFontMetricsF fm(mf);
                    a.width = fm.horizontalAdvance(marker->text);
                    a.above = fm.ascent();
                    a.below = fm.descent();
                }
                a.label = marker->text;
                // The marker sits at the level's marker indent and reaches at least
                // to the first-line indent, where the text after it starts.
                a.width = std::max(a.width, g.left + g.first - g.markerX);
            }
            atoms.push_back(a);
        } else if (auto *tab = dynamic_cast<TabItem *>(it)) {
            Atom a;
            a.kind = BoxKind::Tab;
            a.itemNo = i;
            a.item = it;
            a.forceLine = force;
            auto &f = env.fonts.get(tab->textStyleNo);
            a.above = f.fm->ascent();
            a.below = f.fm->descent();
            atoms.push_back(a);
        } else if (auto *r = dynamic_cast<RectItem *>(it)) {
            Atom a;
            a.kind = BoxKind::Rect;
            a.itemNo = i;
            a.item = it;
            a.forceLine = force;
            measureRect(*r, env, textWidth, a);
            atoms.push_back(a);
        }
    }

    // Greedy line filling.
    const bool wrap = !ps.noWrap;
    // First-line start relative to the text left: the marker indent for lists.
    const qreal firstOff = g.hasMarker ? g.markerX - g.left : g.first;
    size_t ai = 0;
    bool firstLine = true;
    while (true) {
        const qreal lineLeft = textLeft + (firstLine ? firstOff : 0);
        const qreal avail = textWidth - (firstLine ? firstOff : 0);
        std::vector<size_t> lineAtoms;
        std::vector<qreal> xs;
        qreal x = 0;
        size_t start = ai;
        for (; ai < atoms.size(); ++ai) {
            Atom &a = atoms[ai];
            if (ai > start && a.forceLine)
                break;
            qreal w = a.width;
            if (a.kind == BoxKind::Tab) {
                // Next tab stop right of x (relative to the paragraph's left indent).
                const qreal absX = lineLeft + x - g.left;
                qreal stop = -1;
                TabAlign align = TabAlign::Left;
                QString leader;
                for (const TabStop &ts : ps.tabs) {
                    if (env.px(ts.position) > absX + 0.5) {
                        stop = env.px(ts.position);
                        align = ts.align;
                        leader = ts.leader;
                        break;
                    }
                }
                if (stop < 0) {
                    const qreal step = env.px(48);
                    stop = (std::floor(absX / step) + 1) * step;
                }
                qreal following = 0;
                if (align != TabAlign::Left)
                    for (size_t k = ai + 1; k < atoms.size() && atoms[k].kind != BoxKind::Tab && !atoms[k].forceLine; ++k)
                        following += atoms[k].width + (k + 1 < atoms.size() ? atoms[k].trailing : 0);
                qreal target = stop - absX;
                if (align == TabAlign::Right)
                    target -= following;
                else if (align == TabAlign::Center)
                    target -= following / 2;
                w = std::max<qreal>(0, target);
                a.width = w;
                a.label = leader;
            }
            if (wrap && ai > start && a.breakBefore && x + w > avail + 0.01)
                break;
            lineAtoms.push_back(ai);
            xs.push_back(x);
            x += w + a.trailing;
        }
        // Line metrics.
        qreal asc = 0, desc = 0, textAsc = 0, textDesc = 0;
        for (size_t k : lineAtoms) {
            const Atom &a = atoms[k];
            if (a.kind == BoxKind::Text || a.kind == BoxKind::Tab) {
                textAsc = std::max(textAsc, a.above);
                textDesc = std::max(textDesc, a.below);
            }
        }
        if (textAsc == 0 && textDesc == 0) {
            textAsc = defAscent;
            textDesc = defDescent;
        }
        for (size_t k : lineAtoms) {
            Atom &a = atoms[k];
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
            asc = std::max(asc, a.above);
            desc = std::max(desc, a.below);
        }
        if (lineAtoms.empty()) {
            asc = defAscent;
            desc = defDescent;
        }
        qreal lineHeight = asc + desc;
        qreal extra = 0;
        if (ps.lineSpacingType == LineSpacingType::Percent && ps.lineSpacing > 100)
            extra = (asc + desc) * (ps.lineSpacing - 100) / 100.0;
        else if (ps.lineSpacingType == LineSpacingType::SpaceBetween && ps.lineSpacing > 0)
            extra = env.px(ps.lineSpacing);

        // Horizontal alignment and justification.
        const bool lastLine = ai >= atoms.size() || atoms[ai].forceLine;
        qreal used = 0;
        if (!lineAtoms.empty()) {
            const Atom &la = atoms[lineAtoms.back()];
            used = xs.back() + la.width;
        }
        const qreal free = avail - used;
        qreal offset = 0, perSpace = 0;
        switch (ps.alignment) {
        case Alignment::Left: break;
        case Alignment::Right: offset = std::max<qreal>(0, free); break;
        case Alignment::Center: offset = std::max<qreal>(0, free / 2); break;
        case Alignment::Justify:
            if (!lastLine && free > 0) {
                int spaces = 0;
                for (size_t k = 0; k + 1 < lineAtoms.size(); ++k)
                    if (atoms[lineAtoms[k]].kind == BoxKind::Text)
                        spaces += atoms[lineAtoms[k]].spaces;
                if (spaces > 0)
                    perSpace = free / spaces;
            }
            break;
        }

        Line ln;
        ln.top = y;
        ln.height = lineHeight;
        ln.baseline = y + asc;
        ln.firstBox = int(out.boxes.size());
        ln.firstItem = lineAtoms.empty() ? first : atoms[lineAtoms.front()].itemNo;
        qreal shiftAcc = 0;
        for (size_t n = 0; n < lineAtoms.size(); ++n) {
            const Atom &a = atoms[lineAtoms[n]];
            Box b;
            b.kind = a.kind;
            b.itemNo = a.itemNo;
            b.item = a.item;
            b.lineNo = int(out.lines.size());
            b.baseline = ln.baseline;
            qreal bx = lineLeft + offset + xs[n] + shiftAcc;
            if (a.kind == BoxKind::Text) {
                auto *t = static_cast<TextItem *>(a.item);
                b.textStyleNo = t->styleNo;
                if (a.seg >= 0) {
                    const auto &seg = t->measure.segments[size_t(a.seg)];
                    b.start = seg.start;
                    b.length = seg.length - seg.spaces;
                    b.spaces = seg.spaces;
                }
                const qreal extraW = (n + 1 < lineAtoms.size()) ? a.spaces * perSpace : 0;
                b.rect = QRectF(bx, ln.baseline - a.above, a.width + a.trailing + extraW, a.above + a.below);
                b.textY = ln.baseline - a.textShift;
                shiftAcc += extraW;
            } else {
                b.rect = QRectF(bx, ln.baseline - a.above, a.width, a.above + a.below);
                b.spacing = a.spacing;
                b.label = a.label;
                if (a.kind == BoxKind::Tab)
                    b.textStyleNo = static_cast<TabItem *>(a.item)->textStyleNo;
            }
            out.contentWidth = std::max(out.contentWidth, b.rect.left() + a.width);
            out.boxes.push_back(b);
        }
        ln.boxCount = int(out.boxes.size()) - ln.firstBox;
        if (ln.boxCount > 0)
            out.boxes.back().lineEnd = true;
        out.lines.push_back(ln);
        y += lineHeight + extra;
        firstLine = false;
        if (ai >= atoms.size())
            break;
    }
    y += ins[3];
    frame.rect.setHeight(y - frame.rect.top());
    frame.textRect = frame.rect.adjusted(ins[0], ins[1], -ins[2], -ins[3]);
    out.paras.push_back(frame);
    return y + env.px(ps.spaceAfter);
}

void formatData(RVData &data, Env &env, qreal width, FormattedData &out)
{
    out.width = width;
    qreal y = 0;
    int i = 0;
    while (i < data.count()) {
        int j = i + 1;
        if (!data.item(i)->isFullWidth())
            while (j < data.count() && !data.item(j)->isFullWidth() && !data.item(j)->startsParagraph())
                ++j;
        y = formatParagraph(data, i, j, env, width, y, out);
        i = j;
    }
    out.height = y;
}

// --- Widths (for tables sized by content) ---

WidthRange tableWidths(TableItem &t, Env &env);

WidthRange dataWidths(RVData &data, Env &env)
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
                const WidthRange tw = tableWidths(*t, env);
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
                Atom a;
                if (rect->percentWidth > 0) {
                    a.width = 0;
                } else if (dynamic_cast<TabItem *>(it)) {
                    a.width = env.px(48);
                } else if (dynamic_cast<MarkerItem *>(it)) {
                    a.width = env.px(16);
                } else {
                    measureRect(*rect, env, 0, a);
                }
                word = 0;
                r.min = std::max(r.min, base + a.width);
                lineW += a.width;
            }
        }
        r.max = std::max(r.max, base + lineW);
        i = j;
    }
    r.max = std::max(r.max, r.min);
    return r;
}

struct ColumnPlan {
    std::vector<qreal> min, max, fixed;
};

qreal tableOverhead(const TableItem &t, Env &env, int nc)
{
    return 2 * (env.px(t.borderWidth) + env.px(t.borderHSpacing)) + std::max(0, nc - 1) * env.px(t.cellHSpacing);
}

ColumnPlan planColumns(TableItem &t, Env &env, qreal innerForPercent)
{
    const int nc = t.colCount();
    ColumnPlan p;
    p.min.assign(size_t(nc), 0);
    p.max.assign(size_t(nc), 0);
    p.fixed.assign(size_t(nc), 0);
    const qreal cellExtra = 2 * (env.px(t.cellBorderWidth) + env.px(t.cellPadding));
    auto cellFixed = [&](const TableCell &c) -> qreal {
        if (c.bestWidth > 0)
            return env.px(c.bestWidth);
        if (c.bestWidth < 0 && innerForPercent > 0)
            return innerForPercent * std::min(100, -c.bestWidth) / 100.0;
        return 0;
    };
    // Single-column cells first, then spanning cells widen their columns.
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < nc; ++c) {
                TableCell *cell = t.cell(r, c);
                if (!cell)
                    continue;
                const int span = std::min(cell->colSpan, nc - c);
                if ((span == 1) != (pass == 0))
                    continue;
                WidthRange w = dataWidths(cell->data, env);
                const qreal fx = cellFixed(*cell);
                qreal mn = w.min + cellExtra, mx = w.max + cellExtra;
                if (span == 1) {
                    if (fx > 0)
                        p.fixed[size_t(c)] = std::max(p.fixed[size_t(c)], fx);
                    p.min[size_t(c)] = std::max(p.min[size_t(c)], mn);
                    p.max[size_t(c)] = std::max(p.max[size_t(c)], mx);
                } else {
                    const qreal gaps = (span - 1) * env.px(t.cellHSpacing);
                    if (fx > 0)
                        mx = std::max(mn, fx);
                    qreal haveMin = gaps, haveMax = gaps;
                    for (int k = 0; k < span; ++k) {
                        haveMin += p.min[size_t(c + k)];
                        haveMax += std::max(p.max[size_t(c + k)], p.fixed[size_t(c + k)]);
                    }
                    for (int k = 0; k < span; ++k) {
                        if (mn > haveMin)
                            p.min[size_t(c + k)] += (mn - haveMin) / span;
                        if (mx > haveMax)
                            p.max[size_t(c + k)] += (mx - haveMax) / span;
                    }
                }
            }
    for (int c = 0; c < nc; ++c) {
        if (p.fixed[size_t(c)] > 0)
            p.max[size_t(c)] = std::max(p.fixed[size_t(c)], p.min[size_t(c)]);
        p.max[size_t(c)] = std::max(p.max[size_t(c)], p.min[size_t(c)]);
    }
    return p;
}

WidthRange tableWidths(TableItem &t, Env &env)
{
    const int nc = t.colCount();
    const qreal over = tableOverhead(t, env, nc);
    if (t.bestWidth > 0)
        return {env.px(t.bestWidth), env.px(t.bestWidth)};
    ColumnPlan p = planColumns(t, env, 0);
    WidthRange r{over, over};
    for (int c = 0; c < nc; ++c) {
        r.min += p.min[size_t(c)];
        r.max += p.max[size_t(c)];
    }
    return r;
}

void layoutTable(TableItem &t, Env &env, qreal avail, FormattedTable &ft)
{
    ft.table = &t;
    const int nc = t.colCount(), nr = t.rowCount();
    if (nc == 0 || nr == 0)
        return;
    const qreal over = tableOverhead(t, env, nc);
    qreal tableW = 0;
    if (t.bestWidth > 0)
        tableW = env.px(t.bestWidth);
    else if (t.bestWidth < 0)
        tableW = avail * std::min(100, -t.bestWidth) / 100.0;
    const qreal innerTarget = std::max<qreal>(0, (tableW > 0 ? tableW : avail) - over);
    ColumnPlan p = planColumns(t, env, innerTarget);

    std::vector<qreal> w(size_t(nc), 0);
    qreal sumFixed = 0, sumMinAuto = 0, sumMaxAuto = 0;
    for (int c = 0; c < nc; ++c) {
        if (p.fixed[size_t(c)] > 0)
            sumFixed += std::max(p.fixed[size_t(c)], p.min[size_t(c)]);
        else {
            sumMinAuto += p.min[size_t(c)];
            sumMaxAuto += p.max[size_t(c)];
        }
    }
    qreal inner = tableW > 0 ? innerTarget : std::min(sumFixed + sumMaxAuto, innerTarget);
    inner = std::max(inner, sumFixed + sumMinAuto); // never narrower than the content allows
    const qreal autoRoom = inner - sumFixed;
    for (int c = 0; c < nc; ++c) {
        if (p.fixed[size_t(c)] > 0) {
            w[size_t(c)] = std::max(p.fixed[size_t(c)], p.min[size_t(c)]);
        } else if (autoRoom >= sumMaxAuto) {
            // Room to spare (a table of given width): shared by natural width.
            w[size_t(c)] = sumMaxAuto > 0 ? p.max[size_t(c)] * autoRoom / sumMaxAuto : autoRoom / nc;
        } else if (sumMaxAuto > sumMinAuto) {
            const qreal k = std::max<qreal>(0, (autoRoom - sumMinAuto) / (sumMaxAuto - sumMinAuto));
            w[size_t(c)] = p.min[size_t(c)] + (p.max[size_t(c)] - p.min[size_t(c)]) * k;
        } else {
            w[size_t(c)] = p.min[size_t(c)];
        }
    }
    // Fixed columns of a wider table without free columns: widen them in proportion.
    qreal sum = 0;
    for (qreal v : w)
        sum += v;
    if (tableW > 0 && sum < inner && sum > 0 && sumMaxAuto == 0)
        for (qreal &v : w)
            v = v * inner / sum;

    ft.colW = w;
    ft.colX.assign(size_t(nc), 0);
    qreal x = env.px(t.borderWidth) + env.px(t.borderHSpacing);
    for (int c = 0; c < nc; ++c) {
        ft.colX[size_t(c)] = x;
        x += w[size_t(c)] + env.px(t.cellHSpacing);
    }
    ft.width = x - env.px(t.cellHSpacing) + env.px(t.borderHSpacing) + env.px(t.borderWidth);

    // Cells: format content at the cell's inner width.
    const qreal inset = env.px(t.cellBorderWidth) + env.px(t.cellPadding);
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            TableCell *cell = t.cell(r, c);
            if (!cell)
                continue;
            FormattedCell fc;
            fc.cell = cell;
            fc.row = r;
            fc.col = c;
            const int span = std::min(cell->colSpan, nc - c);
            const qreal cw = ft.colX[size_t(c + span - 1)] + w[size_t(c + span - 1)] - ft.colX[size_t(c)];
            fc.rect = QRectF(ft.colX[size_t(c)], 0, cw, 0);
            formatData(cell->data, env, std::max<qreal>(0, cw - 2 * inset), fc.content);
            ft.cells.push_back(std::move(fc));
        }
    // Row heights: single-row cells, then spanning cells stretch their last row.
    ft.rowH.assign(size_t(nr), 0);
    for (int pass = 0; pass < 2; ++pass)
        for (FormattedCell &fc : ft.cells) {
            const int span = std::min(fc.cell->rowSpan, nr - fc.row);
            if ((span == 1) != (pass == 0))
                continue;
            const qreal need = std::max(fc.content.height + 2 * inset, env.px(fc.cell->bestHeight));
            if (span == 1) {
                ft.rowH[size_t(fc.row)] = std::max(ft.rowH[size_t(fc.row)], need);
            } else {
                qreal have = (span - 1) * env.px(t.cellVSpacing);
                for (int k = 0; k < span; ++k)
                    have += ft.rowH[size_t(fc.row + k)];
                if (need > have)
                    ft.rowH[size_t(fc.row + span - 1)] += need - have;
            }
        }
    ft.rowY.assign(size_t(nr), 0);
    qreal y = env.px(t.borderWidth) + env.px(t.borderVSpacing);
    for (int r = 0; r < nr; ++r) {
        ft.rowY[size_t(r)] = y;
        y += ft.rowH[size_t(r)] + env.px(t.cellVSpacing);
    }
    ft.height = y - env.px(t.cellVSpacing) + env.px(t.borderVSpacing) + env.px(t.borderWidth);
    for (FormattedCell &fc : ft.cells) {
        const int span = std::min(fc.cell->rowSpan, nr - fc.row);
        const int last = fc.row + span - 1;
        fc.rect.setTop(ft.rowY[size_t(fc.row)]);
        fc.rect.setHeight(ft.rowY[size_t(last)] + ft.rowH[size_t(last)] - ft.rowY[size_t(fc.row)]);
        CellVAlign va = fc.cell->vAlign;
        if (va == CellVAlign::Default)
            va = t.rows[size_t(fc.row)].vAlign;
        const qreal room = fc.rect.height() - 2 * inset - fc.content.height;
        qreal dy = 0;
        if (va == CellVAlign::Middle)
            dy = room / 2;
        else if (va == CellVAlign::Bottom)
            dy = room;
        fc.contentOrigin = QPointF(fc.rect.left() + inset, fc.rect.top() + inset + std::max<qreal>(0, dy));
    }
}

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
    Env env(sheet, dpi);
    FormattedData out;
    formatData(data, env, std::max<qreal>(0, width), out);
    return out;
}

qreal Layout::heightForWidth(RVData &data, const StyleSheet &sheet, qreal width, int dpi)
{
    return format(data, sheet, width, dpi).height;
}

WidthRange Layout::widths(RVData &data, const StyleSheet &sheet, int dpi)
{
    Env env(sheet, dpi);
    return dataWidths(data, env);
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

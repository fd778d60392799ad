/*
 * Draws formatted rich text with a QPainter, and can format a document and render it into an
 * image. Painting goes in layers: paragraph backgrounds and borders first, then the boxes of the
 * visible lines. A table box draws its frame and cells and calls the same routine again for a
 * cell's content. Geometry is kept in data coordinates and moved by an origin just before drawing,
 * while the clip stays in data coordinates and is compared with unmoved rectangles. The painter's
 * font is shared state: box drawing remembers which text style set it, and code that sets another
 * font must clear that record.
 */
#include "platform/richview/RVPainter.h"

#include "platform/hosted/HostedControl.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <QPicture>
#include <QWidget>

namespace rv {

void drawBevel(QPainter &p, const QRectF &r, qreal width, const QColor &light, const QColor &dark)
{
    if (width <= 0 || r.isEmpty())
        return;
    // At most half the shorter side, so that opposite edges meet in the middle instead of
    // crossing.
    const qreal w = std::min(width, std::min(r.width(), r.height()) / 2);
    const QPointF tl = r.topLeft(), tr = r.topRight(), bl = r.bottomLeft(), br = r.bottomRight();
    // Two L-shaped polygons share the diagonals at the top right and bottom left corners, which
    // gives mitred joints. For a 100 by 50 rectangle at (0, 0) and w = 2, the upper one runs
    // (0,0), (100,0), (98,2), (2,2), (2,48), (0,50).
    QPolygonF upper{tl, tr, tr + QPointF(-w, w), tl + QPointF(w, w), bl + QPointF(w, -w), bl};
    QPolygonF lower{br, bl, bl + QPointF(w, -w), br + QPointF(-w, -w), tr + QPointF(-w, w), tr};
    p.save();
    // An outline would add to the frame's width and draw over the mitres.
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPolygon(upper);
    p.setBrush(dark);
    p.drawPolygon(lower);
    p.restore();
}

namespace {

void drawBackgroundPicture(QPainter &p, const QRectF &r, const QImage &img, BackgroundStyle style)
{
    if (img.isNull() || r.isEmpty())
        return;
    p.save();
    // Intersecting keeps the clip already on the painter, and cuts off a centred picture larger
    // than r.
    p.setClipRect(r, Qt::IntersectClip);
    switch (style) {
    case BackgroundStyle::Color:
        break;
    case BackgroundStyle::Stretched:
        // Fills the whole rectangle, so the picture's proportions are not kept.
        p.drawImage(r, img);
        break;
    case BackgroundStyle::Tiled:
        p.drawTiledPixmap(r, QPixmap::fromImage(img));
        break;
    case BackgroundStyle::Centered:
        // Drawn at the image's own pixel size, without dpi scaling. An image 200 wide around a
        // centre at x = 150 starts at x = 50.
        p.drawImage(QPointF(r.center().x() - img.width() / 2.0, r.center().y() - img.height() / 2.0), img);
        break;
    }
    p.restore();
}

// Raised and Lowered use the system button colours and ignore the two passed in; the other styles
// use the passed ones. Width is in painter units, already scaled by the caller.
void drawTableFrame(QPainter &p, const QRectF &r, qreal width, TableBorderStyle style, Color dark, Color light)
{
    if (width <= 0)
        return;
    QColor d = toQColor(dark), l = toQColor(light);
    // An unset colour still has to give a visible frame: black stands in for dark, white for
    // light.
    if (!d.isValid())
        d = Qt::black;
    if (!l.isValid())
        l = Qt::white;
    switch (style) {
    case TableBorderStyle::Raised: drawBevel(p, r, width, toQColor(clBtnHighlight), toQColor(clBtnShadow)); break;
    case TableBorderStyle::Lowered: drawBevel(p, r, width, toQColor(clBtnShadow), toQColor(clBtnHighlight)); break;
    // One colour on both halves makes a flat frame.
    case TableBorderStyle::Color: drawBevel(p, r, width, d, d); break;
    case TableBorderStyle::RaisedColor: drawBevel(p, r, width, l, d); break;
    case TableBorderStyle::LoweredColor: drawBevel(p, r, width, d, l); break;
    }
}

// Expects pf already moved to painter coordinates. The background and the border each have their
// own offsets from the text rectangle, so the filled area need not end at the border.
void drawParaFrame(QPainter &p, const ParaFrame &pf, const ParaStyle &ps, qreal scale)
{
    const QColor back = toQColor(ps.background.color);
    if (back.isValid()) {
        const Sides &o = ps.background.borderOffsets;
        p.fillRect(pf.textRect.adjusted(-o.left * scale, -o.top * scale, o.right * scale, o.bottom * scale), back);
    }
    if (ps.border.style == BorderStyle::None)
        return;
    const Sides &o = ps.border.borderOffsets;
    // The inner edge of the border; the lines are laid outwards from here, away from the text.
    const QRectF inner = pf.textRect.adjusted(-o.left * scale, -o.top * scale, o.right * scale, o.bottom * scale);
    QColor c = toQColor(ps.border.color);
    if (!c.isValid())
        return;
    const qreal w = ps.border.width * scale, iw = ps.border.internalWidth * scale;
    std::vector<qreal> lines; // widths from the inside out, gaps between
    switch (ps.border.style) {
    case BorderStyle::Single: lines = {w}; break;
    case BorderStyle::Double: lines = {w, w}; break;
    case BorderStyle::Triple: lines = {w, w, w}; break;
    case BorderStyle::ThickInside: lines = {2 * w, w}; break;
    case BorderStyle::ThickOutside: lines = {w, 2 * w}; break;
    case BorderStyle::None: break;
    }
    const VisibleSides &vis = ps.border.visibleBorders;
    qreal off = 0;
    for (qreal lw : lines) {
        // r is the outer edge of this line, and the strips below are laid inside it. Horizontal
        // strips span the full width, so the corners stay filled when a vertical side is hidden.
        const QRectF r = inner.adjusted(-off - lw, -off - lw, off + lw, off + lw);
        if (vis.top) p.fillRect(QRectF(r.left(), r.top(), r.width(), lw), c);
        if (vis.bottom) p.fillRect(QRectF(r.left(), r.bottom() - lw, r.width(), lw), c);
        if (vis.left) p.fillRect(QRectF(r.left(), r.top(), lw, r.height()), c);
        if (vis.right) p.fillRect(QRectF(r.right() - lw, r.top(), lw, r.height()), c);
        off += lw + iw;
    }
}

void drawControl(QPainter &p, const Box &b, const PaintOptions &opt, QPointF origin)
{
    // The cast is unchecked: call this only for a box whose item is known to be a ControlItem, as
    // paintRect does after its dynamic_cast.
    auto *ci = static_cast<ControlItem *>(b.item);
    hosted::PrintSelfParams request;
    request.preview = opt.preview;
    request.sad.ppixDevice = request.sad.ppiyDevice = opt.dpi;
    request.view = opt.view;
    hosted::printControl(p, ci->control(), b.inner().translated(origin), request);
}

// Declared ahead because paintTable and paintData call each other: a cell's content is formatted
// data that may hold further tables.
void paintData(QPainter &p, const FormattedData &fd, const StyleSheet &sheet, const PaintOptions &opt, QPointF origin);

void paintTable(QPainter &p, const FormattedTable &ft, const Box &b, const StyleSheet &sheet, const PaintOptions &opt, QPointF origin)
{
    const TableItem &t = *ft.table;
    // Model widths are in units of 1/96 inch: a border of 2 is 4 pixels wide at 192 dpi.
    const qreal s = opt.dpi / 96.0;
    const QRectF tr = b.rect.translated(origin);
    const QColor back = toQColor(t.color);
    // Later layers cover earlier ones: table colour, table picture, table frame, then for each
    // cell its colour, picture, border and content.
    if (back.isValid())
        p.fillRect(tr, back);
    drawBackgroundPicture(p, tr, t.backgroundImage.image, t.backgroundStyle);
    drawTableFrame(p, tr, t.borderWidth * s, t.borderStyle, t.borderColor, t.borderLightColor);
    for (const FormattedCell &fc : ft.cells) {
        // Cell rectangles are relative to the table's corner, not to the data the table sits in.
        const QRectF cr = fc.rect.translated(tr.topLeft());
        // The clip is in data coordinates, so the cell is moved back by origin for the test.
        if (!opt.clip.isEmpty() && !cr.translated(-origin).intersects(opt.clip))
            continue;
        const QColor cc = toQColor(fc.cell->color);
        if (cc.isValid())
            p.fillRect(cr, cc);
        drawBackgroundPicture(p, cr, fc.cell->backgroundImage.image, fc.cell->backgroundStyle);
        const qreal cbw = t.cellBorderWidth * s;
        if (cbw > 0) {
            // A cell's own border colour wins; clNone falls back to the table's cell border
            // colour.
            const Color dark = fc.cell->borderColor != clNone ? fc.cell->borderColor : t.cellBorderColor;
            const Color light = fc.cell->borderLightColor != clNone ? fc.cell->borderLightColor : t.cellBorderLightColor;
            const VisibleSides &v = fc.cell->visibleBorders;
            // The bevel draws all four sides or none. With a side hidden, the remaining ones
            // become flat strips in the dark colour, whatever the border style.
            if (v.left && v.top && v.right && v.bottom) {
                drawTableFrame(p, cr, cbw, t.cellBorderStyle, dark, light);
            } else {
                QColor c = toQColor(dark);
                if (!c.isValid())
                    c = Qt::black;
                if (v.top) p.fillRect(QRectF(cr.left(), cr.top(), cr.width(), cbw), c);
                if (v.bottom) p.fillRect(QRectF(cr.left(), cr.bottom() - cbw, cr.width(), cbw), c);
                if (v.left) p.fillRect(QRectF(cr.left(), cr.top(), cbw, cr.height()), c);
                if (v.right) p.fillRect(QRectF(cr.right() - cbw, cr.top(), cbw, cr.height()), c);
            }
        }
        p.save();
        // Content larger than its cell is cut at the cell's edge and does not run into its
        // neighbours.
        p.setClipRect(cr, Qt::IntersectClip);
        PaintOptions sub = opt;
        // The clip is in the outer data's coordinates and would be wrong for the cell's content,
        // which has its own (0, 0). Empty means paint everything; the painter's clip still limits
        // what shows.
        sub.clip = QRectF();
        paintData(p, fc.content, sheet, sub, tr.topLeft() + fc.contentOrigin);
        p.restore();
    }
}

// Paints the boxes of one formatted data. The font last set on the painter is
// remembered by its text style, so runs of one style set it once; drawing
// that sets a font of its own forgets it.
class BoxPainter {
public:
    // Keeps references to all arguments but the origin, so it must not outlive them; paintData
    // creates one for each pass.
    BoxPainter(QPainter &p, const FormattedData &fd, const StyleSheet &sheet, const PaintOptions &opt, QPointF origin)
        : p(p), fd(fd), sheet(sheet), opt(opt), origin(origin), scale(opt.dpi / 96.0)
    {
    }

    void paintParaFrames()
    {
        // The frames run down the page: start at the first that reaches the clip.
        auto from = fd.paras.begin();
        if (!opt.clip.isEmpty())
            from = std::lower_bound(fd.paras.begin(), fd.paras.end(), opt.clip.top(),
                                    [](const ParaFrame &pf, qreal y) { return pf.rect.bottom() < y; });
        for (auto it = from; it != fd.paras.end(); ++it) {
            const ParaFrame &pf = *it;
            if (!opt.clip.isEmpty() && pf.rect.top() > opt.clip.bottom())
                break;
            if (!opt.clip.isEmpty() && !pf.rect.intersects(opt.clip))
                continue;
            const ParaStyle &ps = sheet.para(pf.paraNo);
            if (ps.background.color != clNone || ps.border.style != BorderStyle::None) {
                // The formatted data is const and may be painted again with another origin, so a
                // copy is moved.
                ParaFrame moved = pf;
                moved.rect.translate(origin);
                moved.textRect.translate(origin);
                drawParaFrame(p, moved, ps, scale);
            }
        }
    }

    void paintBoxes()
    {
        const auto [from, to] = boxesInClip();
        for (size_t k = from; k < to; ++k) {
            const Box &b = fd.boxes[k];
            // The line search narrows only vertically; this drops boxes beside the clip, or
            // shorter than their line and outside it.
            if (!opt.clip.isEmpty() && !b.rect.intersects(opt.clip))
                continue;
            const QRectF r = b.rect.translated(origin);
            // Compares items, not boxes, so a link broken over several lines lights up in all its
            // boxes.
            const bool hover = opt.hoverItem && opt.hoverItem == b.item;
            switch (b.kind) {
            case BoxKind::Text: paintText(b, r, hover); break;
            case BoxKind::Rect: paintRect(b, hover); break;
            case BoxKind::Tab: paintTab(b, r); break;
            case BoxKind::Marker: paintMarker(b, r); break;
            case BoxKind::Break: paintBreak(b, r); break;
            case BoxKind::Table:
                // A negative index means there is no formatted table to draw, and the box is
                // skipped.
                if (b.tableIndex >= 0) {
                    paintTable(p, *fd.tables[size_t(b.tableIndex)], b, sheet, opt, origin);
                    fontStyle = -1;
                }
                break;
            }
        }
    }

private:
    // The boxes of the lines that reach into the clip. Lines run down the
    // page, each holding its boxes within its own height, so two searches
    // find them; a long text then paints its few visible lines without
    // looking at the others.
    std::pair<size_t, size_t> boxesInClip() const
    {
        const size_t all = fd.boxes.size();
        // The search is used only if the first line starts at box 0 and the last ends at the final
        // box. Otherwise some boxes belong to no line and could be missed, so all are returned and
        // tested one by one.
        if (opt.clip.isEmpty() || fd.lines.empty() || fd.lines.front().firstBox != 0 ||
            size_t(fd.lines.back().firstBox + fd.lines.back().boxCount) != all)
            return {0, all};
        const qreal top = opt.clip.top(), bottom = opt.clip.bottom();
        const auto first = std::lower_bound(fd.lines.begin(), fd.lines.end(), top,
                                            [](const Line &l, qreal y) { return l.top + l.height < y; });
        const auto last = std::upper_bound(first, fd.lines.end(), bottom, [](qreal y, const Line &l) { return y < l.top; });
        if (first == last)
            return {0, 0};
        // Boxes are numbered in line order, so the range runs from the first line's first box to
        // the end of the last line's.
        const Line &end = *(last - 1);
        return {size_t(first->firstBox), size_t(end.firstBox + end.boxCount)};
    }

    void paintText(const Box &b, const QRectF &r, bool hover)
    {
        const TextStyle &ts = sheet.text(b.textStyleNo);
        // Hover colours need a jump style and a colour set for hovering; otherwise the normal ones
        // stay.
        QColor bg = toQColor(hover && ts.jump && ts.hoverBackColor != clNone ? ts.hoverBackColor : ts.backColor);
        if (bg.isValid())
            p.fillRect(r, bg);
        // A box without characters still gets its background, hence the test after the fill.
        if (b.length <= 0)
            return;
        // fontStyle must change together with the painter's font, or later runs would be drawn in
        // the wrong one.
        if (fontStyle != b.textStyleNo) {
            p.setFont(ts.font(opt.dpi));
            fontStyle = b.textStyleNo;
        }
        QColor fg = toQColor(hover && ts.jump && ts.hoverColor != clNone ? ts.hoverColor : ts.color);
        p.setPen(fg.isValid() ? fg : QColor(Qt::black));
        // Underlines and strike-outs run on under the spaces between words.
        const bool lined = ts.underline || ts.strikeOut || ts.overline;
        // With 5 letters and 1 space, 6 characters are drawn inside a line but 5 at its end, so
        // that no underline hangs past the last word.
        const int n = b.length + (lined && !b.lineEnd ? b.spaces : 0);
        // drawText takes this point as the left end of the baseline, so textY has to be a baseline
        // and not the top of the box.
        p.drawText(QPointF(r.left(), b.textY + origin.y()), b.item->text.mid(b.start(), n));
    }

    void paintRect(const Box &b, bool hover)
    {
        // The content area without the box's surroundings; images are stretched to fill it.
        const QRectF in = b.inner().translated(origin);
        if (auto *pic = dynamic_cast<PictureItem *>(b.item)) {
            const QImage img = pic->shownImage();
            if (!img.isNull())
                p.drawImage(in, img);
        } else if (auto *hs = dynamic_cast<HotspotItem *>(b.item)) {
            if (hs->imageList) {
                const QImage img = hs->imageList->image(hover ? hs->hotImageIndex : hs->imageIndex);
                if (!img.isNull())
                    p.drawImage(in, img);
            }
        } else if (auto *bu = dynamic_cast<BulletItem *>(b.item)) {
            if (bu->imageList) {
                const QImage img = bu->imageList->image(bu->imageIndex);
                if (!img.isNull())
                    p.drawImage(in, img);
            }
        } else if (auto *cu = dynamic_cast<CustomItem *>(b.item)) {
            // The item's own paint code may change pen, clip or transform; restoring keeps that
            // away from the boxes after it.
            p.save();
            cu->paint(p, in, b.baseline + origin.y(), sheet, opt.dpi);
            p.restore();
            fontStyle = -1;
        } else if (dynamic_cast<ControlItem *>(b.item) && opt.drawControls) {
            drawControl(p, b, opt, origin);
            fontStyle = -1;
        }
    }

    // A tab's leader repeated over its box, ending a quarter of a leader short of the tab stop.
    void paintTab(const Box &b, const QRectF &r)
    {
        if (b.label.isEmpty() || r.width() <= 0)
            return;
        const TextStyle &ts = sheet.text(b.textStyleNo);
        const QFont f = ts.font(opt.dpi);
        p.setFont(f);
        fontStyle = b.textStyleNo;
        QFontMetricsF fm(f);
        const qreal lw = fm.horizontalAdvance(b.label);
        if (lw <= 0)
            return;
        // Whole leaders that fit while half of one stays free: a box 100 wide with a leader of 8
        // takes (100 - 4) / 8 = 12. They start 2 from the left and end 2 before the right edge.
        const int n = int((r.width() - lw / 2) / lw);
        QColor fg = toQColor(ts.color);
        p.setPen(fg.isValid() ? fg : QColor(Qt::black));
        // Placed from the right edge, so leaders that end at the same tab stop line up from line
        // to line whatever text precedes them.
        if (n > 0)
            p.drawText(QPointF(r.right() - n * lw - lw / 4, b.baseline + origin.y()), b.label.repeated(n));
    }

    void paintMarker(const Box &b, const QRectF &r)
    {
        auto *mk = static_cast<MarkerItem *>(b.item);
        const ListStyle *ls = sheet.list(mk->listNo);
        if (!ls || ls->levels.empty())
            return;
        // The level is clamped as in ListMarker::resolve, so a marker deeper than its list uses
        // the last level in both places.
        const ListLevel &lv = ls->levels[size_t(std::clamp(mk->level, 0, int(ls->levels.size()) - 1))];
        if (lv.listType == ListType::Picture || lv.listType == ListType::ImageList || lv.listType == ListType::ImageListCounter) {
            QImage img = lv.listType == ListType::Picture ? lv.picture.image
                                                          : (lv.imageList ? lv.imageList->image(lv.imageIndex) : QImage());
            if (!img.isNull())
                p.drawImage(QRectF(r.left(), b.baseline + origin.y() - img.height() * scale, img.width() * scale,
                                   img.height() * scale), img);
            return;
        }
        QFont f(lv.font.name);
        // The same points-to-pixels conversion as ListMarker::font; change both together.
        f.setPixelSize(std::max(1, int(std::lround(lv.font.size * opt.dpi / 72.0))));
        f.setBold(lv.font.bold);
        f.setItalic(lv.font.italic);
        p.setFont(f);
        // This font belongs to a list level, not a text style, so the next text box has to set its
        // own.
        fontStyle = -1;
        QColor fg = toQColor(lv.font.color);
        p.setPen(fg.isValid() ? fg : QColor(Qt::black));
        qreal x = r.left();
        // r.left() is the point to align to. For a label 12 wide at 40, Left starts at 40, Right
        // at 28 and centred at 34.
        if (lv.markerAlignment != MarkerAlign::Left) {
            const qreal tw = QFontMetricsF(f).horizontalAdvance(b.label);
            x = lv.markerAlignment == MarkerAlign::Right ? r.left() - tw : r.left() - tw / 2;
        }
        p.drawText(QPointF(x, b.baseline + origin.y()), b.label);
    }

    void paintBreak(const Box &b, const QRectF &r)
    {
        auto *br = static_cast<BreakItem *>(b.item);
        QColor c = toQColor(br->color);
        // Without a colour of its own the line takes that of text style 0, and black if that is
        // unset too.
        if (!c.isValid())
            c = toQColor(sheet.text(0).color);
        if (!c.isValid())
            c = Qt::black;
        // At least one pixel, so a thin or zero width stays visible at low dpi. The line is
        // centred on the box's height.
        const qreal lw = std::max<qreal>(1, br->width * scale);
        p.fillRect(QRectF(r.left(), r.center().y() - lw / 2, r.width(), lw), c);
    }

    QPainter &p;
    const FormattedData &fd;
    const StyleSheet &sheet;
    const PaintOptions &opt;
    const QPointF origin;
    const qreal scale;
    int fontStyle = -1; // text style of the painter's font; -1: unknown
};

void paintData(QPainter &p, const FormattedData &fd, const StyleSheet &sheet, const PaintOptions &opt, QPointF origin)
{
    BoxPainter bp(p, fd, sheet, opt, origin);
    // Frames go first: their background fills would cover the text if painted after the boxes.
    bp.paintParaFrames();
    bp.paintBoxes();
}

} // namespace

void Painter::paint(QPainter &p, const FormattedData &fd, const StyleSheet &sheet, const PaintOptions &opt)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The options' origin is used for the outermost data only; nested cells pass on their own
    // origin.
    paintData(p, fd, sheet, opt, opt.origin);
    p.restore();
}

QImage renderToImage(Document &doc, int width, int dpi)
{
    const qreal s = dpi / 96.0;
    const DocumentOptions &o = doc.options;
    // Width is in image pixels while margins scale with dpi: 800 wide with margins of 5 and 5 at
    // 192 dpi leaves 780. At least 1 remains when the margins take up everything.
    const qreal textWidth = std::max<qreal>(1, width - (o.leftMargin + o.rightMargin) * s);
    FormattedData fd = Layout::format(doc.data(), doc.styles(), textWidth, dpi);
    // The height follows from the formatted text, so formatting has to come before the image is
    // made. Rounding up keeps the last fraction of a line, and a QImage of height 0 would be null.
    const int height = std::max(1, int(std::ceil(fd.height + (o.topMargin + o.bottomMargin) * s)));
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    // QImage stores its resolution in dots per metre: 96 / 0.0254 rounds to 3780.
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    const QColor bg = toQColor(o.color);
    // A new QImage holds uninitialised pixels, so it is filled even when the document has no
    // colour.
    img.fill(bg.isValid() ? bg : QColor(Qt::white));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaintOptions opt;
    // The clip is left empty, so the whole document is painted, shifted in by the left and top
    // margins.
    opt.origin = QPointF(o.leftMargin * s, o.topMargin * s);
    opt.drawControls = true;
    opt.dpi = dpi;
    Painter::paint(p, fd, doc.styles(), opt);
    return img;
}

} // namespace rv

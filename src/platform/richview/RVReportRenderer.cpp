#include "platform/richview/RVReportRenderer.h"

#include "platform/richview/RVPainter.h"
#include "platform/richview/RichView.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

namespace rv {

ReportRenderer::ReportRenderer(std::shared_ptr<StyleSheet> sheet)
    : view_(std::make_unique<RichView>(nullptr, std::move(sheet)))
{
    view_->setAttribute(Qt::WA_DontShowOnScreen, true);
    // No frame or scroll bar takes width from the hidden view: when it
    // formats itself again (events run while the pages print), its controls
    // keep the width of the printed line.
    view_->setFrameStyle(QFrame::NoFrame);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ReportRenderer::~ReportRenderer() = default;

Document &ReportRenderer::document() { return view_->document(); }

void ReportRenderer::init(int dpi, int width)
{
    dpi_ = std::max(1, dpi);
    width_ = std::max(1, width);
    const DocumentOptions &o = view_->document().options;
    // The hidden view takes the page's width in screen pixels, so whatever
    // formats it later sees the width its content prints at.
    view_->resize(std::max(1, int(std::lround(width_ * 96.0 / dpi_))), std::max(1, view_->height()));
    // The hidden view gets its resize event now rather than when a control
    // prints: formatting itself then would place its controls again at the
    // screen's widths, after their printed sizes were taken.
    if (view_->testAttribute(Qt::WA_PendingResizeEvent)) {
        view_->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(view_->size(), view_->size());
        QCoreApplication::sendEvent(view_.get(), &event);
        QWidget *viewport = view_->viewport();
        viewport->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent viewportEvent(viewport->size(), viewport->size());
        QCoreApplication::sendEvent(viewport, &viewportEvent);
    }
    const qreal textWidth = std::max<qreal>(1, width_ - px(o.leftMargin) - px(o.rightMargin));
    // Controls as wide as a share of their line are sized to the line they
    // print on; those that then change their height (answers laid out in
    // columns) are laid out again, until every control keeps its size.
    fd_ = Layout::formatForPage(view_->data(), view_->styles(), textWidth, dpi_);
    for (int pass = 0; pass < kMaxSizingPasses && sizeControlsToLines(); ++pass)
        fd_ = Layout::formatForPage(view_->data(), view_->styles(), textWidth, dpi_);
    collectUnits();
    pages_.clear();
}

bool ReportRenderer::sizeControlsToLines()
{
    bool changed = false;
    for (const PlacedControl &pc : placedControls(fd_)) {
        QWidget *w = pc.widget.data();
        if (!w || !pc.item)
            continue;
        const QSize old = w->size();
        if (pc.item->percentWidth > 0) {
            const int target = std::max(1, int(std::lround(pc.rect.width() * 96.0 / dpi_)));
            if (w->width() != target)
                w->resize(target, old.height());
        }
        // A hidden widget gets its resize event only when shown (here: when
        // it prints, too late for its height to count); the control lays
        // itself out for its size now.
        if (w->size() == old && !w->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(w->size(), old);
        QCoreApplication::sendEvent(w, &event);
        changed = true;
    }
    return changed;
}

// A hosted control taller than a page (an essay) may say where it can be
// cut, between its own lines of text: its invokable "pageBreaks" answers
// those heights in its own pixels, from its top. They become cuts of the
// line that holds the control, in data coordinates (without the top margin).
std::vector<qreal> ReportRenderer::controlCuts(const Line &ln) const
{
    std::vector<qreal> cuts;
    for (int i = ln.firstBox; i < ln.firstBox + ln.boxCount; ++i) {
        const Box &b = fd_.boxes[size_t(i)];
        auto *ci = dynamic_cast<ControlItem *>(b.item);
        QWidget *w = ci ? ci->control() : nullptr;
        if (!w || w->height() <= 0)
            continue;
        // Asked only of a control that has it: invoking a missing method
        // fails, but Qt logs a warning for every such control at every print.
        if (w->metaObject()->indexOfMethod("pageBreaks()") < 0)
            continue;
        QList<int> breaks;
        if (!QMetaObject::invokeMethod(w, "pageBreaks", Qt::DirectConnection, Q_RETURN_ARG(QList<int>, breaks)))
            continue;
        const QRectF r = b.inner();
        const qreal scale = r.height() / w->height();
        for (int y : breaks) {
            const qreal cut = r.top() + y * scale;
            if (cut > ln.top && cut < ln.top + ln.height && (cuts.empty() || cut > cuts.back()))
                cuts.push_back(cut);
        }
        break; // one control of a line is cut
    }
    return cuts;
}

void ReportRenderer::collectUnits()
{
    units_.clear();
    const DocumentOptions &o = view_->document().options;
    const qreal top = px(o.topMargin);
    RVData &data = view_->data();
    for (const Line &ln : fd_.lines) {
        const Item *first = data.item(ln.firstItem);
        const bool breakBefore = first && first->pageBreakBefore;
        const Box *box = ln.boxCount == 1 ? &fd_.boxes[size_t(ln.firstBox)] : nullptr;
        if (!box || box->kind != BoxKind::Table || box->tableIndex < 0) {
            const size_t firstUnit = units_.size();
            qreal from = top + ln.top;
            for (qreal cut : controlCuts(ln)) {
                units_.push_back({from, top + cut, false});
                from = top + cut;
            }
            units_.push_back({from, top + ln.top + ln.height, false});
            units_[firstUnit].breakBefore = breakBefore;
            continue;
        }
        // A table is cut between rows, in the middle of the spacing between
        // them, except where a cell spans the boundary.
        const FormattedTable &ft = *fd_.tables[size_t(box->tableIndex)];
        const size_t rows = ft.rowY.size();
        std::vector<bool> bound(rows, false); // bound[k]: no cut between rows k-1 and k
        for (const FormattedCell &fc : ft.cells)
            for (int k = fc.row + 1; k < fc.row + std::max(1, fc.cell->rowSpan) && k < int(rows); ++k)
                bound[size_t(k)] = true;
        const size_t firstUnit = units_.size();
        qreal from = top + box->rect.top();
        for (size_t k = 1; k < rows; ++k) {
            if (bound[k])
                continue;
            const qreal cut = top + box->rect.top() + (ft.rowY[k - 1] + ft.rowH[k - 1] + ft.rowY[k]) / 2;
            units_.push_back({from, cut, false});
            from = cut;
        }
        units_.push_back({from, top + box->rect.bottom(), false});
        units_[firstUnit].breakBefore = breakBefore;
    }
    if (!units_.empty())
        units_.back().bottom += px(o.bottomMargin);
}

bool ReportRenderer::formatNextPage(int room)
{
    const size_t start = pages_.empty() ? 0 : pages_.back().endUnit;
    if (start >= units_.size())
        return false;
    // The first page starts at the top margin; later ones at their first unit.
    const qreal top = pages_.empty() ? 0 : units_[start].top;
    size_t end = start + 1; // a page always takes at least one unit
    while (end < units_.size() && !units_[end].breakBefore && units_[end].bottom - top <= room)
        ++end;
    pages_.push_back({top, units_[end - 1].bottom, end});
    return true;
}

bool ReportRenderer::allFormatted() const
{
    return (pages_.empty() ? 0 : pages_.back().endUnit) >= units_.size();
}

int ReportRenderer::pageHeight(int n) const
{
    if (n < 1 || n > pageCount())
        return 0;
    const Page &pg = pages_[size_t(n - 1)];
    return int(std::ceil(pg.bottom - pg.top));
}

int ReportRenderer::lastPageHeight() const { return pageHeight(pageCount()); }

void ReportRenderer::withdrawLastPage()
{
    if (!pages_.empty())
        pages_.pop_back();
}

void ReportRenderer::drawPage(QPainter &p, int n, int x, int y, int room, bool preview) const
{
    if (n < 1 || n > pageCount() || room <= 0)
        return;
    const Page &pg = pages_[size_t(n - 1)];
    const DocumentOptions &o = view_->document().options;
    const qreal height = std::min<qreal>(pg.bottom - pg.top, room);
    const qreal wide = std::max<qreal>(width_, fd_.contentWidth + px(o.leftMargin) + px(o.rightMargin));
    p.save();
    p.setClipRect(QRectF(x, y, wide, height), Qt::IntersectClip);
    PaintOptions opt;
    opt.origin = QPointF(x + px(o.leftMargin), y - pg.top + px(o.topMargin));
    // Only what lies on this page: data coordinates of the page's band.
    opt.clip = QRectF(-px(o.leftMargin), pg.top - px(o.topMargin), wide, height);
    opt.drawControls = true;
    opt.preview = preview;
    opt.dpi = dpi_;
    opt.view = view_.get();
    Painter::paint(p, fd_, view_->styles(), opt);
    p.restore();
}

} // namespace rv

#include "platform/hosted/HostedControl.h"

#include <QPainter>
#include <QPicture>
#include <QWidget>

#include <cmath>

namespace hosted {

namespace {
// Screen pixels a printed control may draw past its box.
constexpr qreal kPrintedInkRoom = 2;
} // namespace

HostedControl *asHosted(QWidget *w)
{
    return w ? dynamic_cast<HostedControl *>(w) : nullptr;
}

bool queryDescent(QWidget *w, int &descent)
{
    descent = 0;
    HostedControl *h = asHosted(w);
    if (!h)
        return false;
    int d = 0;
    if (!h->baselineDescent(d))
        return false;
    descent = d;
    return true;
}

bool canPrintSelf(QWidget *w)
{
    HostedControl *h = asHosted(w);
    return h && h->canPrintSelf();
}

bool printSelf(QWidget *w, const PrintSelfParams &params)
{
    HostedControl *h = asHosted(w);
    if (!h || !h->canPrintSelf())
        return false;
    h->printSelf(params);
    return true;
}

void printControl(QPainter &p, QWidget *w, const QRectF &box, PrintSelfParams request)
{
    if (!w)
        return;
    if (canPrintSelf(w)) {
        request.canvas = &p;
        request.x = int(std::lround(box.left()));
        request.y = int(std::lround(box.top()));
        request.x2 = int(std::lround(box.right()));
        request.itemRect = QRect(box.topLeft().toPoint(), QSize(int(std::lround(box.width())), int(std::lround(box.height()))));
        request.itemBox = box;
        p.save();
        printSelf(w, request);
        p.restore();
        return;
    }
    if (w->width() <= 0 || w->height() <= 0)
        return;
    // Only the part of the control inside the painter's clip is painted: a
    // control cut over several pages puts on each page only what shows there.
    QRegion part;
    if (p.hasClipping()) {
        const QRectF shown = p.clipBoundingRect().intersected(box);
        if (shown.isEmpty())
            return;
        const qreal sx = w->width() / box.width(), sy = w->height() / box.height();
        // Whole pixels inside the band: a line that only touches it stays
        // on its own page.
        const QRectF r((shown.left() - box.left()) * sx, (shown.top() - box.top()) * sy, shown.width() * sx,
                       shown.height() * sy);
        part = QRegion(QRect(QPoint(int(std::floor(r.left())), int(std::ceil(r.top() - 0.01))),
                             QPoint(int(std::ceil(r.right())) - 1, int(std::floor(r.bottom() + 0.01)) - 1)));
    }
    p.save();
    // The clip keeps a control's drawing to its box, with a little room
    // around it: the box ends where the control's layout ends, at the
    // baseline of a text without descending letters (a denominator of
    // digits), while on paper round letters reach past their baseline and
    // recorded text plays back a fraction of a screen pixel lower.
    const qreal roomX = kPrintedInkRoom * box.width() / w->width(), roomY = kPrintedInkRoom * box.height() / w->height();
    p.setClipRect(box.adjusted(-roomX, -roomY, roomX, roomY), Qt::IntersectClip);
    p.translate(box.topLeft());
    p.scale(box.width() / w->width(), box.height() / w->height());
    if (!p.device() || p.device()->devType() != QInternal::Picture) {
        // Pixels (screen, page images): the control paints straight onto them.
        w->render(&p, part.boundingRect().topLeft(), part, QWidget::DrawChildren);
        p.restore();
        return;
    }
    // A printed page is a recording. A control painted straight into it can
    // leave its last clip behind, and the text after it vanishes, so the
    // control paints into a recording of its own, played into its box.
    // (Played recordings keep the clip of a text drawn into a rectangle: a
    // control that draws lines after such a text loses them in print.)
    QPicture picture;
    {
        QPainter q(&picture);
        w->render(&q, part.boundingRect().topLeft(), part, QWidget::DrawChildren);
    }
    // A picture plays itself scaled by its device's resolution over the
    // target's; the box's scale above is the whole story.
    if (const QPaintDevice *dev = p.device(); dev->logicalDpiX() > 0 && dev->logicalDpiY() > 0)
        p.scale(double(picture.logicalDpiX()) / dev->logicalDpiX(), double(picture.logicalDpiY()) / dev->logicalDpiY());
    p.drawPicture(0, 0, picture);
    p.restore();
}

std::intptr_t send(QWidget *w, int message, std::intptr_t, void *lParam)
{
    HostedControl *h = asHosted(w);
    switch (message) {
    case QM_GETBASELINE: {
        auto *out = static_cast<std::int32_t *>(lParam);
        if (out)
            *out = 0;
        int d = 0;
        if (!h || !h->baselineDescent(d))
            return 0;
        if (out)
            *out = d;
        return 1;
    }
    case QM_CANPRINTSELF:
        return h && h->canPrintSelf() ? 1 : 0;
    case QM_PRINTSELF:
        if (h && lParam)
            h->printSelf(*static_cast<const PrintSelfParams *>(lParam));
        return 0;
    default:
        return 0;
    }
}

} // namespace hosted

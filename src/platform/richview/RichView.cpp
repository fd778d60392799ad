#include "platform/richview/RichView.h"

#include "platform/richview/RVPainter.h"
#include "platform/richview/RVScrollBarStyle.h"
#include "platform/ui/Focus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QApplication>
#include <QScrollBar>
#include <cmath>
#include <QTimer>
#include <QToolTip>

namespace rv {

RichView::RichView(QWidget *parent, std::shared_ptr<StyleSheet> sheet)
    : QAbstractScrollArea(parent), doc_(std::move(sheet))
{
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // The paint fills every pixel it is asked for (see paintEvent), and the
    // text stays where it is when the viewport grows or shrinks (lines break
    // at the width, which formats again and repaints): Qt then repaints only
    // what a resize uncovers, and a scroll moves the pixels already shown.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_StaticContents);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(vStep_);
    auto *barStyle = new ScrollBarStyle;
    barStyle->setParent(this);
    verticalScrollBar()->setStyle(barStyle);
    horizontalScrollBar()->setStyle(barStyle);
    // The view takes the keys (to scroll) by Tab, never from a press on its
    // text, its margins or what it hosts that takes none: the answer the
    // student types in keeps them, and Enter does not reach the panel. An
    // editor built on the view takes click focus itself, and a press on
    // its bars still scrolls and nothing more.
    Ui::takeFocusOnlyWhenGiven(this);
    Ui::keepFocusOnPress(verticalScrollBar());
    Ui::keepFocusOnPress(horizontalScrollBar());
}

RichView::~RichView()
{
    // Items delete their controls; stop watching them first.
    forEachControl(doc_.data(), [this](ControlItem &c, const ItemLocation &) {
        if (QWidget *w = c.control())
            w->removeEventFilter(this);
        return true;
    });
    placed_.clear();
    placedIndex_.clear();
}

void RichView::setStyles(std::shared_ptr<StyleSheet> sheet)
{
    doc_.setStyleSheet(std::move(sheet));
    forEachControl(doc_.data(), [this](ControlItem &c, const ItemLocation &) {
        c.applyTextStyle(doc_.styles());
        return true;
    });
}

void RichView::clear()
{
    deleteItemsFrom(0);
}

void RichView::deleteItemsFrom(int index)
{
    if (index < 0 || index >= doc_.data().count())
        return;
    hover_ = pressed_ = nullptr;
    placed_.clear();
    placedIndex_.clear();
    fd_ = FormattedData();
    layout_.clear();
    // Stop watching the controls that go with the deleted items. A deleted
    // control that holds the focus gives it up first: hidden while its item
    // is freed, it would pass the focus to the next control, whose focus-in
    // (a reveal, a relayout) would read the items being freed.
    QWidget *focused = QApplication::focusWidget();
    const auto letGo = [this, &focused](QWidget *w) {
        w->removeEventFilter(this);
        if (focused && (focused == w || w->isAncestorOf(focused))) {
            focused->clearFocus();
            focused = nullptr;
        }
    };
    for (int i = index; i < doc_.data().count(); ++i) {
        Item *it = doc_.data().item(i);
        if (auto *c = dynamic_cast<ControlItem *>(it)) {
            if (QWidget *w = c->control())
                letGo(w);
        } else if (auto *t = dynamic_cast<TableItem *>(it)) {
            for (auto &row : t->rows)
                for (auto &cell : row.cells)
                    if (cell)
                        forEachControl(cell->data, [&letGo](ControlItem &ci, const ItemLocation &) {
                            if (QWidget *w = ci.control())
                                letGo(w);
                            return true;
                        });
        }
    }
    // Whatever still moves the focus while the items go finds no items to read.
    removing_ = true;
    doc_.data().remove(index);
    removing_ = false;
    readingStart_ = std::min(readingStart_, index);
    viewport()->update();
}

qreal RichView::textWidth() const
{
    const DocumentOptions &o = doc_.options;
    // A hidden view is sent its resize events only when it is shown, so its
    // viewport keeps an old size until then: format to the width the viewport
    // gets from the view's own size (less the frame and a scroll bar always on).
    int viewportWidth = viewport()->width();
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        viewportWidth = width() - 2 * frameWidth();
        if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            viewportWidth -= verticalScrollBar()->sizeHint().width();
    }
    qreal w = viewportWidth - o.leftMargin - o.rightMargin;
    if (o.maxTextWidth > 0)
        w = std::min<qreal>(w, o.maxTextWidth);
    if (o.minTextWidth > 0)
        w = std::max<qreal>(w, o.minTextWidth);
    return std::max<qreal>(0, w);
}

void RichView::format()
{
    layOut(false);
}

void RichView::reformat()
{
    layOut(true);
}

namespace {

// Whether a hosted control changed its size since the layout placed it.
bool anyControlResized(const std::vector<PlacedControl> &placed)
{
    return std::any_of(placed.begin(), placed.end(), [](const PlacedControl &pc) {
        return pc.widget && pc.widget->size() != pc.rect.size();
    });
}

} // namespace

void RichView::layOut(bool keepUnchanged)
{
    if (formatting_) {
        layoutAskedDuringPass_ = true;
        return;
    }
    layoutAskedDuringPass_ = false;
    layOutPass(keepUnchanged);
    // A pass that showed or hid a scroll bar changed the viewport's width
    // under it; the controls it placed (an essay as wide as the line) may
    // then have changed their heights. The layout asked for meanwhile is
    // run now, at the width the viewport has.
    for (int pass = 1; pass < kMaxLayoutPasses && layoutAskedDuringPass_ && passOutOfDate(); ++pass) {
        layoutAskedDuringPass_ = false;
        layOutPass(fd_.width == textWidth());
    }
    layoutAskedDuringPass_ = false;
}

bool RichView::passOutOfDate() const
{
    return isStale() || fd_.width != textWidth() || anyControlResized(placed_);
}

void RichView::layOutPass(bool keepUnchanged)
{
    formatting_ = true;
    formatPending_ = false;
    hover_ = pressed_ = nullptr;
    if (keepUnchanged)
        layout_.update(doc_.data(), doc_.styles(), textWidth(), 96, fd_);
    else
        layout_.format(doc_.data(), doc_.styles(), textWidth(), 96, fd_);
    formattedAt_ = doc_.data().changeStamp();
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    updateScrollBars();
    // An edit that made or took no control box, with nothing below it moved
    // (or no control anywhere), leaves every placed control where it is.
    const bool controlsStay = keepUnchanged && layout_.keptRectBoxes() && (!layout_.movedBelow() || placed_.empty()) &&
                              scrolled == QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (!controlsStay)
        placeControls();
    formatting_ = false;
    // The caret is brought into sight once the pass is over: the scroll
    // paints first what is pending (see scrollContentsBy).
    revealFocusCaret();
    // Only the band the pass changed is painted again (a scroll meanwhile
    // moved what was shown with the text, unless the background stays put).
    // A keystroke in a long text then repaints its own lines, not the whole
    // window of text.
    const qreal top = layout_.changedTop(), bottom = layout_.changedBottom();
    const bool scrolledNow = scrolled != QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (keepUnchanged && std::isfinite(bottom) && (!scrolledNow || backgroundScrolls())) {
        if (bottom > top) {
            // A few pixels more each side for glyphs that reach past their line.
            constexpr int kSlack = 4;
            const qreal y = dataOrigin().y();
            viewport()->update(uncovered(QRect(0, int(std::floor(top + y)) - kSlack, viewport()->width(),
                                               int(std::ceil(bottom - top)) + 2 * kSlack + 1)));
        }
    } else {
        viewport()->update(uncovered(viewport()->rect()));
    }
    emit formatDone();
}

bool RichView::backgroundScrolls() const
{
    const ViewBackgroundStyle style = doc_.options.backgroundStyle;
    return doc_.options.backgroundBitmap.isNull() || style == ViewBackgroundStyle::NoBitmap ||
           style == ViewBackgroundStyle::TiledAndScrolled;
}

bool RichView::backgroundStaysOnResize() const
{
    return backgroundScrolls() || doc_.options.backgroundStyle == ViewBackgroundStyle::Tiled;
}

void RichView::paintPending()
{
    // Not in the middle of a layout pass (the boxes are being replaced; the
    // pass repaints what it changed), nor with the document changed since
    // (the view formats and repaints all of itself).
    if (formatting_ || isStale() || viewport()->testAttribute(Qt::WA_WState_InPaintEvent) || !isVisible())
        return;
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

QRegion RichView::uncovered(const QRect &r) const
{
    QRegion region(r);
    for (const PlacedControl &pc : placed_) {
        const QWidget *w = pc.widget.data();
        if (w && w->parentWidget() == viewport() && w->isVisible() && w->testAttribute(Qt::WA_OpaquePaintEvent))
            region -= w->geometry();
    }
    return region;
}

void RichView::formatLater()
{
    if (formatPending_)
        return;
    formatPending_ = true;
    QMetaObject::invokeMethod(this, [this] {
        if (formatPending_)
            format();
    }, Qt::QueuedConnection);
}

int RichView::documentHeight() const
{
    return int(std::ceil(fd_.height)) + doc_.options.topMargin + doc_.options.bottomMargin;
}

int RichView::contentWidth() const
{
    return int(std::ceil(fd_.contentWidth)) + doc_.options.leftMargin + doc_.options.rightMargin;
}

QPointF RichView::dataOrigin() const
{
    return QPointF(doc_.options.leftMargin - shown_.x(), doc_.options.topMargin - shown_.y());
}

void RichView::updateScrollBars()
{
    const Qt::ScrollBarPolicy vPolicy = doc_.options.vScrollVisible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy hPolicy = doc_.options.hScrollVisible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    // The ranges are set for the viewport the view will have once the bars
    // the content needs are shown, not for the viewport's size now: a view
    // not yet shown, or one whose bar is being hidden, lays its bars out
    // later, and a range measured against a viewport narrowed by a bar that
    // goes away leaves a bar with nothing to scroll.
    const QSize full = maximumViewportSize();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const auto needs = [](Qt::ScrollBarPolicy policy, int content, int room) {
        return policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && content > room);
    };
    bool needV = needs(vPolicy, documentHeight(), full.height());
    const bool needH = needs(hPolicy, contentWidth(), full.width() - (needV ? barWidth : 0));
    needV = needV || (needH && needs(vPolicy, documentHeight(), full.height() - barHeight));
    const QSize room(full.width() - (needV && vPolicy != Qt::ScrollBarAlwaysOn ? barWidth : 0),
                     full.height() - (needH && hPolicy != Qt::ScrollBarAlwaysOn ? barHeight : 0));

    QScrollBar *v = verticalScrollBar();
    v->setRange(0, std::max(0, documentHeight() - room.height()));
    v->setPageStep(room.height());
    v->setSingleStep(vStep_);
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, std::max(0, contentWidth() - room.width()));
    h->setPageStep(room.width());
    // Set last: setting a policy lays the bars out for the ranges now.
    setVerticalScrollBarPolicy(vPolicy);
    setHorizontalScrollBarPolicy(hPolicy);
}

namespace {

// Marks a control this view hid because its item left the document.
const char *const kParked = "rvParked";

// A control scrolled out of the viewport takes no update requests; one in
// view takes them again. The window system's repaint keeps a list of the
// widgets asked to repaint and, for each, looks at every sibling above it:
// a page of thousands of controls changed at once (shown again after Start
// Over, marked after a check) would cost the square of their number at the
// next paint. A control out of view has nothing on screen to repaint, and
// scrolling repaints the viewport with the controls that come into it.
void quietControlsOutOfView(const QWidget *viewport, const std::vector<PlacedControl> &placed)
{
    const QRect visible = viewport->rect();
    for (const PlacedControl &pc : placed) {
        QWidget *w = pc.widget.data();
        if (!w || w->parentWidget() != viewport)
            continue;
        const bool quiet = !w->geometry().intersects(visible);
        if (quiet != w->testAttribute(Qt::WA_ForceUpdatesDisabled))
            w->setUpdatesEnabled(!quiet);
    }
}

} // namespace

void RichView::placeControls()
{
    std::vector<PlacedControl> before = placedControls(fd_);
    placed_.swap(before);
    placedIndex_.clear();
    placedIndex_.reserve(qsizetype(placed_.size()));
    for (std::size_t i = 0; i < placed_.size(); ++i)
        if (!placedIndex_.contains(placed_[i].widget.data()))
            placedIndex_.insert(placed_[i].widget.data(), i);
    const QPointF origin = dataOrigin();
    for (const PlacedControl &pc : placed_) {
        QWidget *w = pc.item->control();
        if (!w)
            continue;
        QRect r = pc.rect.translated(origin.toPoint());
        if (w->parentWidget() != viewport()) {
            const QSize measured = w->size();
            w->setParent(viewport());
            pc.item->applyTextStyle(doc_.styles());
            w->installEventFilter(this);
            w->show();
            // A control that resized itself for its text style keeps its new
            // size; the text flows around it again.
            if (w->size() != measured) {
                r.setSize(w->size());
                formatLater();
            }
        }
        if (w->geometry() != r)
            w->setGeometry(r);
        if (w->property(kParked).toBool()) {
            w->setProperty(kParked, QVariant());
            w->show();
        }
    }
    // A control whose item left the document while its item lives on (kept
    // by an editor's undo) is hidden until the item comes back.
    for (const PlacedControl &pc : before)
        if (QWidget *w = pc.widget.data(); w && w->parentWidget() == viewport() && !placedIndex_.contains(w) && !w->isHidden()) {
            w->hide();
            w->setProperty(kParked, true);
        }
    quietControlsOutOfView(viewport(), placed_);
}

void RichView::scrollToItem(int itemNo)
{
    if (isStale())
        format();
    const qreal top = itemTop(fd_, itemNo);
    if (top < 0)
        return;
    verticalScrollBar()->setValue(int(top));
}

void RichView::revealControl(QWidget *control, bool keepReadingStart)
{
    if (removing_ || !control || !viewport()->isAncestorOf(control))
        return;
    if (isStale())
        format();
    QScrollBar *bar = verticalScrollBar();
    const int top = control->mapTo(viewport(), QPoint(0, 0)).y();
    const int overhang = top + control->height() - viewport()->height();
    int value = bar->value();
    if (top < 0)
        value += top;
    else if (overhang > 0)
        value += std::min(top, overhang);
    if (keepReadingStart && value > bar->value()) {
        const qreal start = itemTop(fd_, readingStart_);
        if (start >= 0)
            value = std::max(bar->value(), std::min(value, int(start)));
    }
    bar->setValue(value);
}

void RichView::setVerticalStep(int pixels)
{
    vStep_ = std::max(1, pixels);
    verticalScrollBar()->setSingleStep(vStep_);
}

QPoint RichView::itemPosition(int itemNo) const
{
    if (isStale())
        return QPoint(-1, -1);
    const rv::Box *b = fd_.boxOfItem(itemNo);
    if (!b)
        return QPoint(-1, -1);
    return (b->rect.topLeft() + dataOrigin()).toPoint();
}

bool RichView::isStale() const
{
    return formattedAt_ != doc_.data().changeStamp();
}

Item *RichView::itemAt(const QPoint &pos) const
{
    if (isStale())
        return nullptr;
    const rv::Box *b = hitTest(fd_, QPointF(pos) - dataOrigin());
    return b ? b->item : nullptr;
}

bool RichView::isLink(const Item *it) const
{
    if (!it)
        return false;
    if (it->isText())
        return doc_.styles().text(it->styleNo).jump;
    if (it->styleNo == rvsHotPicture || it->styleNo == rvsHotspot)
        return true;
    if (auto *c = dynamic_cast<const ControlItem *>(it))
        return doc_.styles().text(c->textStyleNo).jump;
    return false;
}

void RichView::paintEvent(QPaintEvent *e)
{
    QPainter p(viewport());
    // Nothing is drawn past the part asked for. On screen Qt clips there
    // already; a view rendered into a recording (a control printed on a page)
    // keeps only the clips it sets itself, and a line wider than the view
    // would run past its edge.
    p.setClipRect(e->rect(), Qt::IntersectClip);
    if (isStale()) {
        // Items changed since the last format: the boxes may point at deleted
        // items. Paint the background only and format at once after this event.
        p.fillRect(e->rect(), palette().color(QPalette::Base));
        formatLater();
        return;
    }
    const QColor bg = toQColor(doc_.options.color);
    p.fillRect(e->rect(), bg.isValid() ? bg : palette().color(QPalette::Base));
    if (!doc_.options.backgroundBitmap.isNull()) {
        const QImage &img = doc_.options.backgroundBitmap;
        switch (doc_.options.backgroundStyle) {
        case ViewBackgroundStyle::NoBitmap: break;
        case ViewBackgroundStyle::Stretched: p.drawImage(viewport()->rect(), img); break;
        case ViewBackgroundStyle::Tiled: p.drawTiledPixmap(viewport()->rect(), QPixmap::fromImage(img)); break;
        case ViewBackgroundStyle::TiledAndScrolled:
            p.drawTiledPixmap(viewport()->rect(), QPixmap::fromImage(img),
                              QPoint(shown_.x() % std::max(1, img.width()), shown_.y() % std::max(1, img.height())));
            break;
        case ViewBackgroundStyle::Centered:
            p.drawImage(viewport()->rect().center() - QPoint(img.width() / 2, img.height() / 2), img);
            break;
        }
    }
    PaintOptions opt;
    opt.origin = dataOrigin();
    opt.clip = QRectF(e->rect()).translated(-opt.origin);
    opt.hoverItem = hover_;
    opt.view = this;
    Painter::paint(p, fd_, doc_.styles(), opt);
}

void RichView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The frame, drawn at the edges, moved with them.
    if (frameWidth() > 0)
        update(QRegion(rect()).subtracted(contentsRect()));
    // Lines break at the width: a view that only grew or shrank in height
    // keeps its layout, and its scroll range and controls follow.
    if (!isStale() && !formatting_ && fd_.width == textWidth() && !anyControlResized(placed_)) {
        updateScrollBars();
        placeControls();
        // What the resize uncovered Qt repaints by itself (static contents).
        if (!backgroundStaysOnResize())
            viewport()->update();
        return;
    }
    format();
}

void RichView::scrollContentsBy(int dx, int dy)
{
    // Every scroll passes here, whatever moved the bars (the caret, the
    // wheel, a bar, a reveal): the bars stand at their new values and the
    // pixels shown still at shown_. The pixels shown move with the text, and
    // the hosted controls with them; only what comes into view is painted.
    const bool blit = backgroundScrolls();
    if (blit)
        paintPending();
    shown_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (blit) {
        viewport()->scroll(dx, dy);
    } else {
        // The background stays put: the controls are moved and all is painted again.
        const QPoint origin = dataOrigin().toPoint();
        for (const PlacedControl &pc : placed_)
            if (QWidget *w = pc.widget.data())
                w->move(pc.rect.translated(origin).topLeft());
        viewport()->update();
    }
    quietControlsOutOfView(viewport(), placed_);
}

void RichView::mouseMoveEvent(QMouseEvent *e)
{
    if (isStale())
        formatLater();
    Item *it = itemAt(e->position().toPoint());
    const Item *link = isLink(it) ? it : nullptr;
    if (link != hover_) {
        hover_ = link;
        viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(e);
}

void RichView::mousePressEvent(QMouseEvent *e)
{
    Item *it = itemAt(e->position().toPoint());
    pressed_ = (e->button() == Qt::LeftButton && isLink(it)) ? it : nullptr;
    QAbstractScrollArea::mousePressEvent(e);
}

void RichView::mouseReleaseEvent(QMouseEvent *e)
{
    Item *it = itemAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && pressed_ && it == pressed_) {
        pressed_ = nullptr;
        // Handlers may change the document or delete the view: take what is
        // reported first, and stop when the view is gone.
        const QString hint = it->hint, text = it->text;
        QPointer<RichView> self(this);
        emit jump(it);
        if (self)
            emit linkClicked(hint, text);
        return;
    }
    pressed_ = nullptr;
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void RichView::leaveEvent(QEvent *e)
{
    if (hover_) {
        hover_ = nullptr;
        viewport()->update();
    }
    QAbstractScrollArea::leaveEvent(e);
}

bool RichView::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        Item *it = itemAt(he->pos());
        if (it && !it->hint.isEmpty())
            QToolTip::showText(he->globalPos(), it->hint, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

bool RichView::eventFilter(QObject *watched, QEvent *e)
{
    if (!formatting_ && e->type() == QEvent::Resize) {
        const auto at = placedIndex_.constFind(watched);
        if (at != placedIndex_.cend() && *at < placed_.size() && placed_[*at].widget.data() == watched &&
            static_cast<QWidget *>(watched)->size() != placed_[*at].rect.size())
            formatLater();
    }
    // A key in a control out of sight brings it into view: a control the
    // player focused below the opening lines it keeps in view, or one the
    // student scrolled away from. A modifier alone (Shift, Ctrl, Alt) types
    // nothing and never scrolls; nor does a key that leaves the caret of a
    // control taller than the view where it was (Escape, a function key).
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && watched->isWidgetType() &&
        !isModifierKey(static_cast<QKeyEvent *>(e)->key())) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())) {
            if (e->type() == QEvent::KeyPress)
                keyPressedIn(w);
            else
                keyReleasedIn(w);
        }
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

bool RichView::isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
    }
}

// The caret of the focused widget in its own coordinates; invalid when it
// tells of none.
static QRect ownCaret(const QWidget *focus)
{
    return focus ? focus->inputMethodQuery(Qt::ImCursorRectangle).toRect() : QRect();
}

void RichView::keyPressedIn(QWidget *control)
{
    QWidget *focus = QApplication::focusWidget();
    const QRect caret = ownCaret(focus);
    // A control that fits the view (a field, a drop-down list) comes in
    // whole before it acts on the key.
    if (!caret.isValid() || control->height() <= viewport()->height()) {
        keyFocus_ = nullptr;
        revealControl(control, false);
        return;
    }
    // In one taller than the view (a long essay) only the caret's line
    // matters, and only once the key has moved it.
    keyFocus_ = focus;
    keyCaret_ = caret;
}

void RichView::keyReleasedIn(QWidget *)
{
    // A press not seen here was taken by the widget before it came up to the
    // control (an essay's editor takes the keys it types): that key typed.
    QWidget *focus = QApplication::focusWidget();
    const bool moved = !keyFocus_ || keyFocus_ != focus || ownCaret(focus) != keyCaret_;
    keyFocus_ = nullptr;
    if (moved)
        revealFocusCaret();
}

// The caret of the hosted control that has the focus, in viewport
// coordinates; invalid when the focus is in no hosted control or the control
// tells of no caret. A control tells where its caret is through the
// cursor-rectangle query; the focus may be in an editor nested inside it.
QRect RichView::focusCaret() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QRect();
    for (const PlacedControl &pc : placed_) {
        const QWidget *w = pc.widget.data();
        if (!w || (w != focus && !w->isAncestorOf(focus)))
            continue;
        QRect caret = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        if (caret.isValid())
            caret.moveTopLeft(focus->mapTo(viewport(), caret.topLeft()));
        return caret;
    }
    return QRect();
}

// Scrolls so that the caret of the hosted control that has the focus stays
// in sight while the student types: sideways in a field wider than the view,
// down (or up) in an essay taller than it. The view moves only when the
// caret is out of sight, and then the least that shows it, so typing where
// the caret shows never scrolls.
void RichView::revealFocusCaret()
{
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    if (h->maximum() <= 0 && v->maximum() <= 0)
        return;
    const QRect caret = focusCaret();
    if (!caret.isValid())
        return;
    const int margin = 8, width = viewport()->width(), height = viewport()->height();
    int x = h->value(), y = v->value();
    if (caret.right() + margin > width)
        x += caret.right() + margin - width;
    else if (caret.left() - margin < 0)
        x += caret.left() - margin;
    if (caret.bottom() >= height)
        y += caret.bottom() + margin - height;
    else if (caret.top() < 0)
        y += caret.top() - margin;
    h->setValue(x);
    v->setValue(y);
}

ControlItem *hostItem(QWidget *view, const QWidget *control)
{
    auto *rich = qobject_cast<RichView *>(view);
    if (!rich || !control)
        return nullptr;
    const ItemLocation at = findControl(rich->data(), control);
    return at ? dynamic_cast<ControlItem *>(at.data->item(at.index)) : nullptr;
}

} // namespace rv

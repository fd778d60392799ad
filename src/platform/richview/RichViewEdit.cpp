#include "platform/richview/RichViewEdit.h"
#include "platform/text/KeyText.h"

#include <QApplication>
#include <algorithm>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace rv {

RichViewEdit::RichViewEdit(QWidget *parent, std::shared_ptr<StyleSheet> sheet)
    : RichView(parent, std::move(sheet)), model_(data())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    blink_.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        viewport()->update(caretShown_);
        viewport()->update(caretRect());
    });
    // Measures of the text styles follow the formatted document.
    connect(this, &RichView::formatDone, this, [this] { metrics_.clear(); });
    RichView::setReadOnly(false);
}

RichViewEdit::~RichViewEdit() = default;

void RichViewEdit::setReadOnly(bool ro)
{
    RichView::setReadOnly(ro);
    viewport()->setCursor(ro ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (ro)
        blink_.stop();
    else if (hasFocus())
        restartBlink();
    viewport()->update();
}

// ---- edits ----

void RichViewEdit::edited(bool changedDocument)
{
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (changedDocument)
        reformat();
    ensureCaretVisible();
    restartBlink();
    // An edit or a caret move that kept the view where it was and shows no
    // selection repaints the band its format changed (asked for by the
    // format; a move changes none) and the caret where the screen shows it
    // and where it is now.
    const bool quiet = !paintedSelection_ && !model_.hasSelection() &&
                       scrolled == QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (quiet) {
        viewport()->update(caretShown_);
        viewport()->update(caretRect());
    } else {
        viewport()->update();
    }
    if (changedDocument)
        emit changed();
}

void RichViewEdit::insertText(const QString &text)
{
    if (isReadOnly())
        return;
    emit aboutToInsert(text.size());
    edited(model_.insertText(text));
}

void RichViewEdit::typeText(const QString &text)
{
    if (isReadOnly())
        return;
    emit aboutToInsert(text.size());
    edited(model_.typeText(text));
}

void RichViewEdit::undo()
{
    if (isReadOnly() || !model_.undo())
        return;
    restyleControls();
    edited(true);
}

void RichViewEdit::redo()
{
    if (isReadOnly() || !model_.redo())
        return;
    restyleControls();
    edited(true);
}

void RichViewEdit::restyleControls()
{
    forEachControl(data(), [this](ControlItem &item, const ItemLocation &) {
        item.applyTextStyle(styles());
        return true;
    });
}

ControlItem *RichViewEdit::insertControl(QWidget *control, const QString &name, int textStyleNo)
{
    if (isReadOnly() || !control)
        return nullptr;
    auto item = std::make_unique<ControlItem>(control, textStyleNo);
    item->text = name;
    ControlItem *raw = item.get();
    model_.insertItem(std::move(item));
    edited(true);
    return raw;
}

void RichViewEdit::copy() const
{
    if (model_.hasSelection())
        QGuiApplication::clipboard()->setText(model_.selectedText());
}

void RichViewEdit::cut()
{
    copy();
    if (!isReadOnly())
        edited(model_.deleteSelection());
}

void RichViewEdit::paste()
{
    if (!isReadOnly())
        insertText(QGuiApplication::clipboard()->text());
}

// ---- caret geometry ----

const QFontMetricsF &RichViewEdit::metrics(int textStyleNo) const
{
    auto &slot = metrics_[textStyleNo];
    if (!slot)
        slot = std::make_unique<QFontMetricsF>(const_cast<RichViewEdit *>(this)->styles().text(textStyleNo).font(96));
    return *slot;
}

const rv::Box *RichViewEdit::boxAt(EditPos pos, qreal &x) const
{
    if (isStale())
        return nullptr;
    const FormattedData &fd = formatted();
    const Item *item = const_cast<RichViewEdit *>(this)->data().item(pos.item);
    if (!item)
        return nullptr;
    // The boxes run in item order, and an item's text boxes in the order of
    // their characters.
    const auto first = std::lower_bound(fd.boxes.begin(), fd.boxes.end(), pos.item,
                                        [](const rv::Box &b, int itemNo) { return b.itemNo < itemNo; });
    const auto last = std::upper_bound(first, fd.boxes.end(), pos.item,
                                       [](int itemNo, const rv::Box &b) { return itemNo < b.itemNo; });
    if (first == last)
        return nullptr;
    if (!item->isText()) {
        x = pos.offset == 0 ? first->rect.left() : first->rect.right();
        return &*first;
    }
    // The first box that reaches past the position, else the last: a
    // position at the end of one line's box and the start of the next
    // line's box lies on the next line.
    const auto past = std::partition_point(
        first, last, [&](const rv::Box &b) { return pos.offset >= b.start() + b.length + b.spaces; });
    const rv::Box *found = &*(past != last ? past : last - 1);
    const int n = std::clamp(pos.offset - found->start(), 0, found->length + found->spaces);
    x = found->rect.left() + metrics(found->textStyleNo).horizontalAdvance(item->text.mid(found->start(), n));
    return found;
}

QRect RichViewEdit::caretRect() const
{
    qreal x = 0;
    const rv::Box *b = boxAt(model_.caretPos(), x);
    const QPointF origin = dataOrigin();
    if (!b) {
        const QFontMetricsF &fm = metrics(0);
        return QRect(int(origin.x()), int(origin.y()), 1, int(std::ceil(fm.height())));
    }
    qreal top = 0, bottom = 0;
    if (b->kind == BoxKind::Text) {
        const QFontMetricsF &fm = metrics(b->textStyleNo);
        top = b->textY - fm.ascent();
        bottom = b->textY + fm.descent();
    } else {
        top = b->rect.top();
        bottom = b->rect.bottom();
    }
    return QRectF(QPointF(x, top) + origin, QPointF(x + 1, bottom) + origin).toAlignedRect();
}

EditPos RichViewEdit::posAtPoint(QPoint viewportPos) const
{
    if (isStale())
        return model_.caretPos();
    const FormattedData &fd = formatted();
    if (fd.lines.empty())
        return {};
    const QPointF p = QPointF(viewportPos) - dataOrigin();
    // The line under the point, or the nearest one.
    const Line *line = &fd.lines.front();
    for (const Line &l : fd.lines) {
        line = &l;
        if (p.y() < l.top + l.height)
            break;
    }
    if (line->boxCount <= 0)
        return {line->firstItem, 0};
    const int first = line->firstBox, last = line->firstBox + line->boxCount - 1;
    for (int k = first; k <= last; ++k) {
        const rv::Box &b = fd.boxes[size_t(k)];
        const bool lastBox = k == last;
        if (p.x() >= b.rect.right() && !lastBox)
            continue;
        if (b.kind != BoxKind::Text)
            return {b.itemNo, p.x() < b.rect.center().x() ? 0 : 1};
        // The character edge nearest to the point.
        const QString &text = b.item->text;
        const QFontMetricsF &fm = metrics(b.textStyleNo);
        const int n = b.length + b.spaces;
        qreal prev = b.rect.left();
        if (p.x() <= prev)
            return {b.itemNo, b.start()};
        for (int c = 1; c <= n; ++c) {
            const qreal edge = b.rect.left() + fm.horizontalAdvance(text.mid(b.start(), c));
            if (p.x() < edge)
                return {b.itemNo, b.start() + (p.x() - prev < edge - p.x() ? c - 1 : c)};
            prev = edge;
        }
        // Past the line's end: before its trailing space unless it ends the item.
        const bool itemEnd = b.start() + n >= text.size();
        return {b.itemNo, b.start() + (itemEnd || !lastBox ? n : b.length)};
    }
    return {fd.boxes[size_t(last)].itemNo, 0};
}

QVariant RichViewEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle) {
        // In this widget's own coordinates, for hosts that keep the caret in sight.
        const QRect r = caretRect();
        return QRect(viewport()->mapTo(const_cast<RichViewEdit *>(this), r.topLeft()), r.size());
    }
    return RichView::inputMethodQuery(query);
}

void RichViewEdit::ensureCaretVisible()
{
    const QRect r = caretRect();
    QScrollBar *v = verticalScrollBar();
    if (r.top() < 0)
        v->setValue(v->value() + r.top());
    else if (r.bottom() > viewport()->height())
        v->setValue(v->value() + r.bottom() - viewport()->height());
    QScrollBar *h = horizontalScrollBar();
    if (r.left() < 0)
        h->setValue(h->value() + r.left() - 8);
    else if (r.right() > viewport()->width())
        h->setValue(h->value() + r.right() - viewport()->width() + 8);
}

void RichViewEdit::restartBlink()
{
    caretOn_ = true;
    if (hasFocus() && !isReadOnly())
        blink_.start();
}

// ---- moving ----

void RichViewEdit::moveCaret(int index, bool extend)
{
    // A click or a move up or down may fall inside a character outside the
    // basic plane: the caret goes before it, never between its halves.
    model_.setCaret(model_.characterStart(index), extend);
    edited(false);
}

void RichViewEdit::moveVertically(int lines, bool extend)
{
    if (isStale())
        format();
    const QRect r = caretRect();
    const FormattedData &fd = formatted();
    qreal x = 0;
    const rv::Box *b = boxAt(model_.caretPos(), x);
    if (!b || b->lineNo < 0)
        return;
    const int target = b->lineNo + lines;
    if (target < 0) {
        moveCaret(0, extend);
        return;
    }
    if (target >= int(fd.lines.size())) {
        moveCaret(model_.length(), extend);
        return;
    }
    const Line &l = fd.lines[size_t(target)];
    const QPoint at(r.left(), int(l.top + l.height / 2 + dataOrigin().y()));
    moveCaret(model_.indexOf(posAtPoint(at)), extend);
}

int RichViewEdit::visibleHeight() const
{
    // The editor may stand in a larger view that scrolls it (the essay
    // grows with its text): a page is what of it is in sight.
    const QRect shown = viewport()->visibleRegion().boundingRect();
    const int h = shown.isEmpty() ? viewport()->height() : std::min(shown.height(), viewport()->height());
    return std::max(1, h);
}

void RichViewEdit::moveByPage(int direction, bool extend)
{
    if (isStale())
        format();
    const QRect caret = caretRect();
    const int page = visibleHeight();
    QScrollBar *v = verticalScrollBar();
    const int scrolledFrom = v->value();
    v->setValue(v->value() + direction * page);
    const int y = caret.center().y() + direction * page - (v->value() - scrolledFrom);
    const FormattedData &fd = formatted();
    const qreal top = dataOrigin().y();
    if (y < top) {
        moveCaret(0, extend);
        return;
    }
    if (fd.lines.empty() || y >= top + fd.lines.back().top + fd.lines.back().height) {
        moveCaret(model_.length(), extend);
        return;
    }
    moveCaret(model_.indexOf(posAtPoint(QPoint(caret.left(), y))), extend);
}

void RichViewEdit::moveToLineEdge(bool end, bool extend)
{
    qreal x = 0;
    const rv::Box *b = boxAt(model_.caretPos(), x);
    if (!b || b->lineNo < 0) {
        moveCaret(end ? model_.length() : 0, extend);
        return;
    }
    const Line &l = formatted().lines[size_t(b->lineNo)];
    const QPointF origin = dataOrigin();
    const int y = int(l.top + l.height / 2 + origin.y());
    const int xEdge = end ? int(origin.x() + formatted().width + 10000) : int(origin.x() - 10000);
    moveCaret(model_.indexOf(posAtPoint(QPoint(xEdge, y))), extend);
}

// ---- events ----

void RichViewEdit::keyPressEvent(QKeyEvent *e)
{
    // A key that a control placed in the text (an equation) did not take
    // comes up here from it. It is not the text's key: typed, pasted or
    // acted on here it would change the text beside the control while the
    // caret stays in the control.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this && focus != viewport() && isAncestorOf(focus)) {
        e->ignore();
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e == QKeySequence::Copy) {
        copy();
        return;
    }
    if (e == QKeySequence::SelectAll) {
        model_.selectAll();
        edited(false);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Left:
        moveCaret(ctrl ? model_.wordStep(model_.caret(), false) : model_.charStep(model_.caret(), false), shift);
        return;
    case Qt::Key_Right:
        moveCaret(ctrl ? model_.wordStep(model_.caret(), true) : model_.charStep(model_.caret(), true), shift);
        return;
    case Qt::Key_PageUp: moveByPage(-1, shift); return;
    case Qt::Key_PageDown: moveByPage(1, shift); return;
    case Qt::Key_Up: moveVertically(-1, shift); return;
    case Qt::Key_Down: moveVertically(1, shift); return;
    case Qt::Key_Home: ctrl ? moveCaret(0, shift) : moveToLineEdge(false, shift); return;
    case Qt::Key_End: ctrl ? moveCaret(model_.length(), shift) : moveToLineEdge(true, shift); return;
    default: break;
    }
    if (isReadOnly()) {
        RichView::keyPressEvent(e);
        return;
    }
    if (e == QKeySequence::Cut) {
        cut();
        return;
    }
    // Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo, whatever the platform's own keys.
    if (ctrl && !(e->modifiers() & Qt::AltModifier) && (e->key() == Qt::Key_Z || e->key() == Qt::Key_Y)) {
        if (e->key() == Qt::Key_Z && !shift)
            undo();
        else
            redo();
        return;
    }
    if (e == QKeySequence::Paste) {
        paste();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Backspace: edited(model_.backspace()); return;
    case Qt::Key_Delete: edited(model_.deleteForward()); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (document().options.editorOptions & eoDoNotWantReturns)
            break;
        edited(model_.newParagraph());
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab moves the focus on unless the document wants tabs.
        if (!(document().options.editorOptions & eoWantTabs) || e->key() == Qt::Key_Backtab)
            break;
        insertText(QStringLiteral("\t"));
        return;
    default: {
        const QString text = e->text();
        if (!(ctrl && !(e->modifiers() & Qt::AltModifier)) && keytext::typesText(text)) {
            typeText(text);
            return;
        }
        break;
    }
    }
    e->ignore();
}

void RichViewEdit::inputMethodEvent(QInputMethodEvent *e)
{
    if (!isReadOnly() && !e->commitString().isEmpty())
        typeText(e->commitString());
    e->accept();
}

void RichViewEdit::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        RichView::mousePressEvent(e);
        return;
    }
    if (isReadOnly() && itemAt(e->position().toPoint())) {
        // Links of a read-only text work as in the view.
        RichView::mousePressEvent(e);
    }
    setFocus(Qt::MouseFocusReason);
    if (isStale())
        format();
    selecting_ = true;
    moveCaret(model_.indexOf(posAtPoint(e->position().toPoint())), e->modifiers() & Qt::ShiftModifier);
}

void RichViewEdit::mouseMoveEvent(QMouseEvent *e)
{
    if (selecting_ && (e->buttons() & Qt::LeftButton)) {
        moveCaret(model_.indexOf(posAtPoint(e->position().toPoint())), true);
        return;
    }
    selecting_ = false;
    RichView::mouseMoveEvent(e);
}

void RichViewEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The word under the pointer.
    const int at = model_.indexOf(posAtPoint(e->position().toPoint()));
    const QString all = model_.positionText();
    int a = std::min<int>(at, int(all.size())), b = a;
    while (a > 0 && all.at(a - 1).isLetterOrNumber())
        --a;
    while (b < all.size() && all.at(b).isLetterOrNumber())
        ++b;
    model_.setCaret(a);
    model_.setCaret(b, true);
    edited(false);
}

void RichViewEdit::paintEvent(QPaintEvent *e)
{
    RichView::paintEvent(e);
    if (isStale())
        return;
    QPainter p(viewport());
    paintedSelection_ = model_.hasSelection();
    if (paintedSelection_) {
        // The selection: one band per line it covers.
        QColor hl = palette().color(QPalette::Highlight);
        hl.setAlpha(90);
        const int a = model_.selectionStart(), b = model_.selectionEnd();
        const std::vector<int> starts = model_.itemStarts();
        const FormattedData &fd = formatted();
        const QPointF origin = dataOrigin();
        // Only the lines in the painted rectangle are measured: a long
        // selection costs what shows of it.
        const QRectF clip = QRectF(e->rect()).translated(-origin);
        for (const rv::Box &box : fd.boxes) {
            if (box.lineNo < 0)
                continue;
            if (box.itemNo < 0 || box.itemNo >= int(starts.size()))
                continue;
            if (const Line &l = fd.lines[size_t(box.lineNo)]; l.top > clip.bottom() || l.top + l.height < clip.top())
                continue;
            const int first = starts[size_t(box.itemNo)] + (box.kind == BoxKind::Text ? box.start() : 0);
            const int last = box.kind == BoxKind::Text ? first + box.length + box.spaces : first + 1;
            if (last <= a || first >= b)
                continue;
            qreal x1 = box.rect.left(), x2 = box.rect.right();
            if (box.kind == BoxKind::Text) {
                const QFontMetricsF &fm = metrics(box.textStyleNo);
                const QString &t = box.item->text;
                x1 += fm.horizontalAdvance(t.mid(box.start(), std::max(0, a - first)));
                x2 = box.rect.left() + fm.horizontalAdvance(t.mid(box.start(), std::min(last, b) - first));
            }
            const Line &l = fd.lines[size_t(box.lineNo)];
            p.fillRect(QRectF(x1, l.top, std::max<qreal>(x2 - x1, 1), l.height).translated(origin), hl);
        }
    }
    // What the paint covered of the caret shown is painted over; what it
    // draws of the caret now is shown. A paint that leaves out the caret
    // (a band painted before a scroll) leaves it on the screen, where the
    // next repaint of the caret finds it.
    caretShown_ -= e->region();
    if (!isReadOnly() && hasFocus() && caretOn_) {
        const QRect caret = caretRect();
        p.fillRect(caret, palette().color(QPalette::Text));
        caretShown_ += e->region().intersected(caret);
    }
}

void RichViewEdit::scrollContentsBy(int dx, int dy)
{
    // The view paints what is pending before the pixels move, then moves
    // them: the caret shown until then moves with them.
    RichView::scrollContentsBy(dx, dy);
    caretShown_.translate(dx, dy);
    caretShown_ &= viewport()->rect();
}

void RichViewEdit::focusInEvent(QFocusEvent *e)
{
    RichView::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void RichViewEdit::focusOutEvent(QFocusEvent *e)
{
    RichView::focusOutEvent(e);
    blink_.stop();
    viewport()->update();
}

} // namespace rv

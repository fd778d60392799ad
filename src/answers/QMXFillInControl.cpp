/*
 * Runs a drop-down answer box: it holds the rows, shows the chosen one in a label and opens them
 * in a separate list window. Two positions are kept apart, the row shown and the row highlighted;
 * mouse, wheel and keys move the highlight, and a commit turns it into the shown row and then
 * calls OnChange. While the list is closed each step commits at once, while it is open only
 * accepting it does. Opening and closing pass through one pair of methods, which also put the
 * application-wide event filter in place and take it away. Filling the box needs an order:
 * settings first, then the rows, then the text to show.
 */
#include "answers/QMXFillInControl.h"

#include "problem/QMXAnswerLook.h"
#include "answers/QMXFillIn.h"
#include "answers/QMXFillInListBox.h"
#include "answers/QMXInputFieldControls.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/ui/PostedEvents.h"
#include "problem/QMXProblem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

// ---- the arrow ----

TQMXFillinArrowButton::TQMXFillinArrowButton(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::ArrowCursor);
    resize(kWidth, 10);
}

void TQMXFillinArrowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Colors::toQColor(Colors::clScrollBar));
    // The 10 x 6 glyph, centred: a triangle through (2, 2), (8, 2), (5, 5).
    const QPoint at((width() - 10) / 2, (height() - 6) / 2);
    // In a button of 15 by 10 the glyph starts at (2, 2), so the triangle runs through (4, 4),
    // (10, 4) and (7, 7).
    const QPolygon glyph{at + QPoint(2, 2), at + QPoint(8, 2), at + QPoint(5, 5)};
    painter.setPen(Colors::toQColor(Colors::clBtnText));
    painter.setBrush(Colors::toQColor(Colors::clBtnText));
    painter.drawPolygon(glyph);
}

void TQMXFillinArrowButton::mousePressEvent(QMouseEvent *e)
{
    // Accepted so that the press does not travel on to the box, whose own press handler would
    // toggle the list a second time.
    e->accept();
    if (e->button() == Qt::LeftButton && OnMouseDown)
        OnMouseDown();
}

// ---- the box ----

TQMXFillInControl::TQMXFillInControl(TQMXFillIn *fillIn, QWidget *parent)
    : QWidget(parent), FillIn(fillIn), m_choices(std::make_shared<TQMXFillInChoices>()),
      m_label(new TQMXEqLabelField(QString(), this)), m_arrow(new TQMXFillinArrowButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, true);
    // The label only shows; clicks reach the box.
    m_label->setEnabled(false);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->SetAutoSize(false);
    m_label->SetTransparent(false);
    m_label->SetIncludeLeading(true);
    m_label->SetVAlignment(TKXVAlignment::taTop);
    m_label->SetTextMode(true);
    m_label->SetText(BlankText);
    m_shownText = BlankText;
    m_arrow->OnMouseDown = [this] {
        if (m_droppedDown)
            closeUp(false, true);
        else if (!locked())
            DropDown();
    };
    // Needs the label, since the list's look takes its error text from there. From here on row 0
    // is the blank row.
    ClearChoices();
    resize(1, 1);
}

// The filter is on the application only while the list is open, so it is removed only then. The
// list window has no parent widget to delete it, so the box must.
TQMXFillInControl::~TQMXFillInControl()
{
    if (m_droppedDown)
        qApp->removeEventFilter(this);
    // The list may be handling the press that led here.
    if (m_list) {
        // The callback captures this box, and the list lives on until its deferred deletion, so
        // the link is cut first.
        m_list->OnItemPressed = nullptr;
        Ui::deleteWidgetLater(m_list);
    }
}

// FillIn is a guarded pointer: once the object is gone the box counts as unlocked and shows no
// marker.
bool TQMXFillInControl::locked() const { return FillIn && FillIn->Locked; }

bool TQMXFillInControl::ShowsMarker() const { return FillIn && FillIn->Locked && !FillIn->Correct; }

// ---- settings ----

void TQMXFillInControl::SetUseFormulas(bool on)
{
    m_useFormulas = on;
    m_label->SetTextMode(!on);
}

void TQMXFillInControl::SetInterpretFunctions(bool on)
{
    m_interpretFunctions = on;
    m_label->EqDocument().SetInterpretFunctions(on);
}

void TQMXFillInControl::SetAlignment(Qt::Alignment a)
{
    m_alignment = a;
    m_label->SetAlignment(a);
}

void TQMXFillInControl::SetTextInset(int inset)
{
    if (inset == m_textInset)
        return;
    m_textInset = inset;
    placeLabel();
}

void TQMXFillInControl::SetBoxFont(const FontValue &font)
{
    m_font = font;
    m_label->SetEqFont(font);
}

void TQMXFillInControl::SetLook(const QColor &background, const QColor &edge)
{
    m_background = background;
    m_edge = edge;
    m_label->SetColor(background);
    update();
}

// Copies the box's present settings into the shared choices. The setters do not do this
// themselves, so a changed font, alignment or formula setting reaches the rows only at the next
// ClearChoices.
void TQMXFillInControl::applyListLook()
{
    TQMXFillInListBox::TItemLook look;
    look.Font = m_font;
    look.UseFormulas = m_useFormulas;
    look.Numbers.InterpretFunctions = m_interpretFunctions;
    if (TQMXProblem *problem = FillIn ? FillIn->Problem() : nullptr)
        look.Numbers.Style = problem->Numbers;
    look.Alignment = m_alignment;
    // With an inset of 2 this gives 3 + 2 - 1 = 4, one less than the label's left edge inside the
    // box, which is at 5.
    look.TextOffset = kFrame + m_textInset - 1;
    look.ErrorText = m_label->ErrorText();
    m_choices->SetItemLook(look);
}

// ---- the list ----

TQMXFillInListBox *TQMXFillInControl::ListBox()
{
    // The window shares the choices object with the box, so rows added before it was made are
    // already there; only the highlight has to be handed over.
    if (!m_list) {
        m_list = new TQMXFillInListBox(m_choices, nullptr);
        // The row number is not needed: accepting commits whichever row the list has highlighted.
        m_list->OnItemPressed = [this](int) { closeUp(true, true); };
        // A window of its own, outside the control: it settles its requests
        // here, the control when it joins a page.
        Ui::settlePostedEvents(m_list);
        m_list->SetHighlighted(m_highlighted);
    }
    return m_list;
}

// Once the window exists its highlight is the one that counts, because keys sent to the list can
// move it without m_highlighted being told.
int TQMXFillInControl::highlighted() const { return m_list ? m_list->Highlighted() : m_highlighted; }

void TQMXFillInControl::setHighlighted(int row)
{
    // A row outside the list is stored as no row: with four rows, 0 to 3 are kept and 4 becomes
    // -1.
    m_highlighted = row >= 0 && row < m_choices->Count() ? row : -1;
    if (m_list)
        m_list->SetHighlighted(row);
}

// The shown row and text are left as they were, so m_selectedItem may point at a row that has
// gone. After refilling, call SetDisplayText, which looks the row up again; SetSelectedItem
// returns early when the number is the same.
void TQMXFillInControl::ClearChoices()
{
    applyListLook();
    if (m_list)
        m_list->ClearItems();
    else
        m_choices->Clear();
    m_highlighted = -1;
    AddChoice(QString(), -1);
}

void TQMXFillInControl::AddChoice(const QString &text, int choice)
{
    if (m_list)
        m_list->AddItem(text, choice);
    else
        m_choices->Add(text, choice);
}

// Works in global coordinates because the list is a window of its own. It normally starts two
// pixels above the box's bottom edge, overlapping it.
void TQMXFillInControl::placeList()
{
    TQMXFillInListBox *list = ListBox();
    int h = list->ContentHeight() + 2;
    // With nothing worth measuring in the rows, the list still gets the height of one line of
    // text.
    if (h <= 4)
        h = TextMetrics::extent(m_font, QStringLiteral("Wq")).height() + 2;
    QPoint at = mapToGlobal(QPoint(0, height() - 2));
    const QRect screenRect = screen() ? screen()->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. On a screen of 1080
    // rows, a box 24 high at 1000 puts the list at 1022 with 58 rows below; a list of 200 does not
    // fit there, so it goes above, at 800.
    if (at.y() + h > screenRect.bottom() + 1) {
        const int top = mapToGlobal(QPoint(0, 0)).y();
        const int roomAbove = top - screenRect.top();
        const int roomBelow = screenRect.bottom() + 1 - at.y();
        if (h <= roomAbove || roomAbove >= roomBelow) {
            // Over the box, its bottom at the box's top; scrolled when even
            // that room is short.
            h = std::min(h, roomAbove);
            at.setY(top - h);
        } else {
            // Reached only when the list fits on neither side and there is more room below: it
            // stays under the box, cut to that room.
            h = roomBelow;
        }
    }
    // As wide as the box, or wider when a row needs it (a box the author
    // sized narrower than its widest equation).
    list->setGeometry(QRect(at, QSize(std::max(width(), list->PreferredWidth()), std::max(h, 4))));
}

void TQMXFillInControl::DropDown()
{
    // closeUp sets this flag, and a mouse release, a key press or the pointer entering the box
    // clears it. Until then the same click that closed the list cannot open it again.
    if (m_justClosed)
        return;
    if (m_droppedDown) {
        closeUp(false, true);
        return;
    }
    setFocus(Qt::OtherFocusReason);
    TQMXFillInListBox *list = ListBox();
    m_droppedDown = true;
    if (!objectName().isEmpty())
        list->setObjectName(objectName() + QStringLiteral(".list"));
    placeList();
    // With nothing chosen the blank row is where the highlight starts.
    setHighlighted(std::max(m_selectedItem, 0));
    // A press anywhere else closes the list, as a combo box does.
    qApp->installEventFilter(this);
    list->show();
}

// Closes the list from whatever cause. Several can arrive for one closing, such as a lost focus
// after a press elsewhere, and the first test makes the later ones do nothing.
void TQMXFillInControl::closeUp(bool accept, bool takeFocus)
{
    if (!m_droppedDown)
        return;
    m_justClosed = true;
    // Cleared before the window is hidden and the focus moved, since both can send events that
    // call closeUp again.
    m_droppedDown = false;
    qApp->removeEventFilter(this);
    if (m_list)
        m_list->hide();
    if (takeFocus)
        setFocus(Qt::OtherFocusReason);
    if (accept)
        commitSelection();
    else
        setHighlighted(m_selectedItem); // what was looked at is dropped
}

// Makes the highlighted row the answer; a row without text, such as the blank one, means no
// answer. OnChange runs even when the row is the one already shown.
void TQMXFillInControl::commitSelection()
{
    const int row = highlighted();
    if (row >= 0 && !m_choices->ItemText(row).isEmpty()) {
        // Must come before OnChange, whose handler reads the choice of the shown row.
        SetSelectedItem(row);
    } else {
        setHighlighted(-1);
        SetSelectedItem(-1);
    }
    if (OnChange)
        OnChange();
}

void TQMXFillInControl::SelectNext()
{
    // No highlight counts as standing on the blank row, so the first step down goes from -1 to row
    // 1. On the last row the minimum gives the same row and nothing is reported.
    const int current = std::max(highlighted(), 0);
    const int next = std::min(current + 1, m_choices->Count() - 1);
    if (next == highlighted())
        return;
    setHighlighted(next);
    if (!m_droppedDown)
        commitSelection();
}

void TQMXFillInControl::SelectPrevious()
{
    const int current = highlighted();
    const int previous = std::max(current - 1, 0);
    if (previous == current)
        return;
    // A step up from row 1 lands on the blank row, which on a closed box clears the answer.
    setHighlighted(previous);
    if (!m_droppedDown)
        commitSelection();
}

bool TQMXFillInControl::SelectStartingWith(const QString &typed)
{
    const int count = m_choices->Count();
    if (typed.isEmpty() || count == 0)
        return false;
    const auto starts = [&](int row) {
        return m_choices->ItemText(row).trimmed().startsWith(typed, Qt::CaseInsensitive);
    };
    const int current = highlighted();
    // With rows blank, "cat", "cow" and "dog" and "cat" current, a typed "c" starts the search at
    // row 2 and finds "cow"; the next "c" starts at row 3, wraps round and finds "cat" again.
    const int first = current >= 0 && current < count && starts(current) ? current + 1 : 0;
    for (int k = 0; k < count; ++k) {
        const int row = (first + k) % count;
        if (!starts(row))
            continue;
        // When the current row is the only match the search comes back to it: nothing is
        // committed, but the key still counts as used.
        if (row != current) {
            setHighlighted(row);
            if (!m_droppedDown)
                commitSelection();
        }
        return true;
    }
    return false;
}

// ---- the shown choice ----

void TQMXFillInControl::updateArrow()
{
    // Asks the label for its error state, so the label must have its new text before this runs. A
    // selected row with no text and no error still shows the arrow.
    const bool empty = m_selectedItem < 0 || (m_shownText.isEmpty() && !m_label->EqError());
    m_arrow->setVisible(empty);
}

// Changes only what is shown: the highlight stays where it is and OnChange is not called. A
// position past the last row means none.
void TQMXFillInControl::SetSelectedItem(int position)
{
    if (position >= m_choices->Count())
        position = -1;
    if (position == m_selectedItem)
        return;
    m_selectedItem = position;
    m_shownText = position < 0 ? BlankText : m_choices->ItemText(position);
    m_label->TrySetText(m_shownText);
    updateArrow();
    AdjustSize();
    update();
}

void TQMXFillInControl::SetDisplayText(const QString &text)
{
    if (text != m_shownText) {
        m_shownText = text;
        m_label->TrySetText(text);
    }
    // The row is looked up every time: the list may have been refilled.
    int row = -1;
    // The first row with this exact text wins when two are alike. A text found in no row is still
    // shown, with nothing selected; so is the default BlankText, a space, as the blank row's text
    // is empty.
    for (int i = 0; i < m_choices->Count() && row < 0; ++i)
        if (m_choices->ItemText(i) == text)
            row = i;
    m_selectedItem = row;
    setHighlighted(row);
    updateArrow();
    AdjustSize();
    update();
}

QString TQMXFillInControl::DisplayText() const { return m_shownText; }

// Reads the shown row, not the highlight, so moving through an open list leaves the result alone
// until a row is accepted.
int TQMXFillInControl::GetSelectedChoice() const { return m_choices->ItemChoice(m_selectedItem); }

QSize TQMXFillInControl::ContentSize() const
{
    int w = std::max(TextMetrics::width(m_font, BlankText), int(TQMXFillinArrowButton::kWidth));
    // The widest row sets the width whichever row is shown, so picking another does not change it:
    // a row of 80 with an inset of 2 gives 84, and 90 with the frame. The height follows the shown
    // text.
    w = std::max(w, 2 * m_textInset + m_choices->WidestItem());
    const QSize content = m_label->GetContentExtent();
    // A text that is no choice (the choices of a printed empty box) is
    // shown whole, beside the arrow.
    if (m_selectedItem < 0 && m_shownText != BlankText)
        w = std::max(w, 2 * m_textInset + content.width() + int(TQMXFillinArrowButton::kWidth));
    const int h = content.height();
    return QSize(w + 2 * kFrame, h + 2 * kFrame);
}

void TQMXFillInControl::AdjustSize()
{
    const QSize s = ContentSize();
    if (s != size())
        resize(s);
}

// Undoes the sums of ContentSize: a box 90 wide with an inset of 2 gives a label 80 wide at x = 5.
// The limits at zero matter while the box is still 1 by 1.
void TQMXFillInControl::placeLabel()
{
    const QRect r = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    m_label->setGeometry(r.left() + m_textInset, r.top(), std::max(0, r.width() - 2 * m_textInset),
                         std::max(0, r.height()));
}

bool TQMXFillInControl::baselineDescent(int &descent) const
{
    try {
        int d = 0;
        if (m_useFormulas && !m_label->EqError())
            d = m_label->Descent();
        else
            d = TextMetrics::metrics(m_font).descent;
        // A text descent of 4 gives 7: the bevel of 1 and the border of 2 lie below the text. If
        // measuring throws, false tells the caller to find another baseline.
        descent = d + kBevelWidth + kBorderWidth;
        return true;
    } catch (...) {
        return false;
    }
}

// ---- events ----

void TQMXFillInControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setPen(m_edge);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // the - 1 the right and bottom edges would fall outside the box.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The focused box shows a dotted frame in the band between its edge
    // and its text, so the keyboard's place is always in sight.
    if (hasFocus()) {
        QPen dotted(Qt::black);
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    if (ShowsMarker())
        TQMXAnswerLook::PaintCornerMark(painter, width());
}

void TQMXFillInControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeLabel();
    // Leaves the one-pixel edge free on three sides: in a box 90 wide the arrow covers 74 to 88
    // and the edge stays at 89.
    m_arrow->setGeometry(width() - TQMXFillinArrowButton::kWidth - 1, 1, TQMXFillinArrowButton::kWidth,
                         std::max(0, height() - 2));
}

namespace {
// A printable character typed without Ctrl or Alt.
bool typedLetter(const QKeyEvent *e)
{
    // Codes up to 32 are control characters and the space. Delete is tested by key because its
    // text can be character 127, which would pass.
    return !e->text().isEmpty() && e->text().at(0).unicode() > 32 && e->key() != Qt::Key_Delete &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
} // namespace

// Returns whether the key was used up. A closed box lets keys it has no use for go on; an open
// list keeps every key but Enter.
bool TQMXFillInControl::handleKey(QKeyEvent *e)
{
    const int key = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (!m_droppedDown) {
        // A locked answer does not change from the keyboard either.
        if (locked())
            return false;
        if (key == Qt::Key_F4 || (key == Qt::Key_Down && alt)) {
            DropDown();
            return true;
        }
        if (key == Qt::Key_Up) {
            SelectPrevious();
            return true;
        }
        if (key == Qt::Key_Down) {
            SelectNext();
            return true;
        }
        return typedLetter(e) && SelectStartingWith(e->text());
    }
    if (typedLetter(e)) {
        SelectStartingWith(e->text());
        return true;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Cancel || (key == Qt::Key_Down && alt)) {
        closeUp(false, true);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Commits before the key handler sees Enter, so the choice is already recorded when that
        // handler asks whether all is answered.
        closeUp(true, true);
        return false; // Enter goes on to the object's key handler
    }
    // One press moves the highlight one step; the release does nothing more.
    if (m_list)
        QApplication::sendEvent(m_list, e);
    return true;
}

void TQMXFillInControl::keyPressEvent(QKeyEvent *e)
{
    // A new key press ends the pause after closing, so F4 can reopen the list right after Escape.
    m_justClosed = false;
    try {
        TQMXProblem *problem = FillIn ? FillIn->Problem() : nullptr;
        if (problem && problem->Checking) {
            e->accept();
            return;
        }
        const QPointer<TQMXFillInControl> self(this);
        bool used = handleKey(e);
        // handleKey leaves Enter unused whether the box is open, closed or locked, so Enter on a
        // locked box still reaches this handler.
        if (self && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && OnKeyPress)
            used = OnKeyPress(e) || used;
        if (used) {
            e->accept();
            return;
        }
    } catch (const std::exception &) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TQMXFillInControl::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    if (m_droppedDown)
        closeUp(false, true);
    else if (!locked())
        DropDown();
}

void TQMXFillInControl::mouseReleaseEvent(QMouseEvent *e)
{
    // The click that closed the list is over: the next one opens it again.
    m_justClosed = false;
    e->accept();
}

void TQMXFillInControl::wheelEvent(QWheelEvent *e)
{
    // The wheel changes the choice only while the student works in this
    // list (it has the focus); a wheel turned over it on the way down the
    // page scrolls the page and leaves the answer as it is.
    const int delta = e->angleDelta().y();
    if (locked() || delta == 0 || !hasFocus()) {
        e->ignore();
        return;
    }
    e->accept();
    // One event is one step whatever its size: a delta of -120 and one of -15 both move down one
    // row.
    if (delta < 0)
        SelectNext();
    else
        SelectPrevious();
}

void TQMXFillInControl::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    // After a press elsewhere closed the list, its release did not come to this box, so the
    // pointer's return clears the flag instead.
    m_justClosed = false;
    if (FillIn && ShowsMarker() && !FillIn->IsSocratic())
        FillIn->AnsweredPopup().Show(this);
}

void TQMXFillInControl::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    // Hidden without the tests made on entering, since the lock may have changed while the pointer
    // was inside.
    if (FillIn)
        FillIn->AnsweredPopup().Hide();
}

bool TQMXFillInControl::listIsActive() const { return m_list && QApplication::activeWindow() == m_list; }

void TQMXFillInControl::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    update(); // the focus frame
}

void TQMXFillInControl::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
    // If the list window itself became active, the student is still choosing. Otherwise the list
    // closes without taking the focus back from where it is going.
    if (!listIsActive())
        closeUp(false, false);
}

bool TQMXFillInControl::event(QEvent *e)
{
    // The list is a separate window and would stay on the screen after the box or its window has
    // gone from view.
    if (e->type() == QEvent::Hide || (e->type() == QEvent::WindowDeactivate && !listIsActive()))
        closeUp(false, false);
    return QWidget::event(e);
}

bool TQMXFillInControl::eventFilter(QObject *watched, QEvent *e)
{
    // The filter sees the events of every object in the application, including ones that are not
    // widgets, so the type is tested before the cast.
    if (m_droppedDown && e->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // Presses on the box, its arrow or the list are left to their own handlers. Closing here
        // first would make the box's handler see a closed list.
        const bool ours = w == this || isAncestorOf(w) || w == m_list || (m_list && m_list->isAncestorOf(w));
        if (!ours)
            closeUp(false, false);
    }
    return QWidget::eventFilter(watched, e);
}

/*
 * Runs the set of choices as one focusable widget: it lays the panels out in columns, turns clicks
 * and keys into a selection, shows the outcome, and opens a popup over a locked wrong answer.
 * Button clicks, text clicks and Space all end in ButtonClick, which records the selection and
 * then calls OnChange. The selection lives in ChosenPosition for a single answer and in each
 * panel's Marked for several; the keyboard position is kept apart from both. Those records outlast
 * the outcome display, so EnableInput can restore the buttons from them.
 */
#include "answers/QMXMCControl.h"

#include "problem/QMXAnswerLook.h"
#include "answers/QMXMCAnswerPanel.h"
#include "answers/QMXMultChoice.h"
#include "answers/frmMultChoiceHint.h"
#include "platform/richview/RichView.h"
#include "problem/QMXProblem.h"
#include "problem/QMXResources.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

using F = TQMXImageButton::TFace;

QImage picture(int index) { return TQMXResources::Instance().ChoicePicture(index); }

// Sets the faces that a row of the picture table names; -1 leaves a face.
void setFaces(TQMXImageButton *b, int up, int upDisabled, int down, int downHot, int downDisabled)
{
    const std::pair<F, int> faces[] = {{F::fcUp, up},           {F::fcUpDisabled, upDisabled}, {F::fcDown, down},
                                       {F::fcDownHot, downHot}, {F::fcDownDisabled, downDisabled}};
    for (const auto &[face, index] : faces)
        if (index >= 0)
            b->SetFace(face, picture(index));
}

// A locked button: disabled, down or up, with the caption in the colour of
// a revealed correct choice or greyed.
void showAs(TQMXImageButton *b, bool down, bool revealedCaption)
{
    b->setEnabled(false);
    // The outcome may show two buttons of one group down (the chosen wrong
    // one and the correct one): no group release here.
    b->setChecked(down);
    b->CaptionColor = revealedCaption ? TQMXAnswerLook::RevealedCaptionColor() : QColor();
    b->DisabledCaptionEffect = !revealedCaption;
    b->update();
}

} // namespace

TQMXMCControl::TQMXMCControl(TQMXMultChoice *multChoice, QWidget *parent)
    : QWidget(parent), MultChoice(multChoice), m_popup([this]() -> QWidget * {
          // The table may grow to the first choice's text width and a margin.
          const int maxWidth = (m_panels.empty() ? width() : m_panels.front()->View()->width()) + 36;
          // A first view 264 pixels wide gives a limit of 300; without panels the control's own
          // width is the base.
          return new TfrmMultChoiceHint(MultChoice, maxWidth);
      })
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

TQMXMCControl::~TQMXMCControl() = default;

void TQMXMCControl::EndUpdate()
{
    // An extra call cannot take the counter below zero. Ending an update does no layout itself, so
    // UpdateSize has to be called afterwards.
    if (m_updating > 0)
        --m_updating;
}

TQMXMCAnswerPanel *TQMXMCControl::Panel(int index) const
{
    return index >= 0 && index < PanelCount() ? m_panels[size_t(index)] : nullptr;
}

// Reuses existing panels and adds or removes them at the end, so a panel's Tag always equals its
// index. All the views come out empty, even when the count is unchanged, and the texts have to be
// filled in again.
void TQMXMCControl::SetPanelCount(int n)
{
    n = std::max(n, 0);
    while (PanelCount() < n) {
        auto *panel = new TQMXMCAnswerPanel(this);
        // Each button has its own side panel as parent, so the scope names the control they all
        // share.
        panel->Button()->SetGroupScope(this);
        // The control takes the keys for all of its choices.
        panel->Button()->setFocusPolicy(Qt::NoFocus);
        // Tag is read when the click arrives, since it is assigned only further down.
        connect(panel->Button(), &QAbstractButton::clicked, this, [this, panel] { ButtonClick(panel->Tag); });
        m_panels.push_back(panel);
        watch(panel);
        panel->show();
    }
    while (PanelCount() > n) {
        delete m_panels.back();
        m_panels.pop_back();
    }
    for (int i = 0; i < n; ++i) {
        TQMXMCAnswerPanel *panel = m_panels[size_t(i)];
        panel->Tag = i;
        panel->Button()->Tag = i;
        panel->View()->clear();
        panel->View()->setProperty("tag", i);
    }
    // No real width equals -1, so the next resize event lays the panels out again.
    m_lastLayoutWidth = -1;
    if (m_keyPosition >= n)
        m_keyPosition = -1;
    showKeyPosition();
}

// Places the panels for the given width and returns the height they need; resizing the control is
// left to the caller. During an update it moves nothing and returns the present height.
int TQMXMCControl::LayoutPanels(int width)
{
    if (Updating())
        return height();
    const int columns = std::max(1, Columns);
    const int count = PanelCount();
    // Rounds up: five choices in two columns need three rows.
    const int rows = (count + columns - 1) / columns;
    const int d = std::max(0, (width - 1) / columns);
    const bool onTop = MultChoice && MultChoice->ButtonsOnTop;
    const bool center = MultChoice && MultChoice->CenterButtons;
    int y = 1;
    for (int row = 0; row < rows; ++row) {
        int rowHeight = 10;
        const int first = row * columns;
        const int last = std::min(count, first + columns);
        // The last column takes what the division leaves over. At width 300 with two columns, d is
        // 149, and the second panel gets 300 - 149 - 1 = 150.
        auto panelWidth = [&](int c) { return c == columns - 1 ? std::max(0, width - d * c - 1) : d; };
        // The whole row is measured before any panel is placed, because the tallest text sets the
        // height of all its panels. The arrangement has to be set before measuring, as it changes
        // the width left for the text.
        for (int i = first; i < last; ++i) {
            m_panels[size_t(i)]->SetArrangement(onTop, center);
            rowHeight = std::max(rowHeight, m_panels[size_t(i)]->HeightForWidth(panelWidth(i - first)));
        }
        for (int i = first; i < last; ++i) {
            const int c = i - first;
            m_panels[size_t(i)]->setGeometry(d * c, y, panelWidth(c), rowHeight);
            // Qt sends no resize event when the size stays the same, so the children are placed
            // explicitly in case the text or arrangement changed.
            m_panels[size_t(i)]->PlaceChildren();
        }
        // One pixel separates the rows: two rows of 40 start at 1 and 42, and the returned height
        // is 83.
        y += rowHeight + 1;
    }
    m_lastLayoutWidth = width;
    return std::max(y, 10);
}

void TQMXMCControl::UpdateSize()
{
    if (Updating())
        return;
    const int h = LayoutPanels(width());
    if (h == height())
        return;
    // This triggers resizeEvent, but LayoutPanels has already recorded the width, so the layout
    // does not run a second time.
    resize(width(), h);
    // The line that hosts the control takes its new height.
    if (auto *view = qobject_cast<rv::RichView *>(TQMXNamedObject::FindRichView(this)))
        view->formatLater();
}

void TQMXMCControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A change of height alone needs no new layout, because the text wraps by width.
    if (width() != m_lastLayoutWidth)
        UpdateSize();
}

void TQMXMCControl::SetInputPictures()
{
    const bool multi = MultChoice && MultChoice->MultiAnswers;
    for (TQMXMCAnswerPanel *panel : m_panels) {
        TQMXImageButton *b = panel->Button();
        // All faces are cleared first because setFaces skips entries of -1, and pictures from an
        // earlier ShowResult would otherwise remain.
        b->SetAllFaces(QImage());
        if (multi) {
            // A group of its own for each button lets several stay down together; for a single
            // answer all buttons share group 1.
            b->SetGroupIndex(panel->Tag + 1);
            setFaces(b, TQMXResources::cpBoxUp, TQMXResources::cpBoxDisabled, TQMXResources::cpBoxDown,
                     TQMXResources::cpBoxDown, -1);
        } else {
            b->SetGroupIndex(1);
            setFaces(b, TQMXResources::cpRoundUp, TQMXResources::cpRoundDisabled, TQMXResources::cpRoundDown,
                     TQMXResources::cpRoundDown, -1);
        }
        b->AllowAllUp = true;
    }
}

// Expects the button to be in its new state already: the click has toggled it, or pressAt has set
// it.
void TQMXMCControl::ButtonClick(int tag)
{
    TQMXMCAnswerPanel *panel = Panel(tag);
    if (!panel)
        return;
    const bool down = panel->Button()->Pressed();
    m_keyPosition = tag;
    showKeyPosition();
    if (MultChoice && MultChoice->MultiAnswers) {
        panel->Marked = down;
    } else {
        // Clicking the chosen button again releases it and leaves no choice, recorded as -1.
        ChosenPosition = down ? tag : -1;
        for (TQMXMCAnswerPanel *other : m_panels)
            if (other != panel)
                other->Button()->SetPressed(false);
    }
    // Enter submits from the control once a choice is made.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Called last, so the listener finds the selection, the buttons and the focus up to date.
    if (OnChange)
        OnChange();
}

bool TQMXMCControl::ButtonDown(int position) const
{
    const TQMXMCAnswerPanel *panel = Panel(position);
    return panel && panel->Button()->Pressed();
}

bool TQMXMCControl::AnyDown() const
{
    for (const TQMXMCAnswerPanel *panel : m_panels)
        if (panel->Button()->Pressed())
            return true;
    return false;
}

// Draws the outcome from the answers' own data, not from which buttons are down. It overwrites
// faces and pressed states, so going back to input needs SetInputPictures for the pictures and
// EnableInput for the states.
void TQMXMCControl::ShowResult()
{
    TQMXMultChoice *mc = MultChoice;
    if (!mc)
        return;
    const bool socratic = mc->IsSocratic();
    for (TQMXMCAnswerPanel *panel : m_panels) {
        TQMXImageButton *b = panel->Button();
        // The disabled side also makes clickFromText ignore clicks on the choice's text.
        panel->Side()->setEnabled(false);
        const TQMXMCAnswer *answer = mc->AnswerAt(panel->Tag);
        if (!answer) {
            showAs(b, false, false);
            continue;
        }
        if (mc->MultiAnswers) {
            const bool correct = answer->Correct, chosen = answer->Chosen;
            if (correct && chosen) {
                setFaces(b, -1, -1, TQMXResources::cpBoxChosenRight, -1, TQMXResources::cpBoxChosenRight);
                showAs(b, true, true);
            } else if (correct && !socratic) {
                // A correct box the student missed stays up, so the up faces must carry the
                // revealed picture too. The single-answer branch shows its revealed button down
                // instead.
                setFaces(b, TQMXResources::cpBoxRevealed, TQMXResources::cpBoxRevealed, TQMXResources::cpBoxRevealed,
                         -1, TQMXResources::cpBoxRevealed);
                showAs(b, false, true);
            } else if (chosen && !correct) {
                setFaces(b, -1, -1, TQMXResources::cpBoxChosenWrong, -1, TQMXResources::cpBoxChosenWrong);
                showAs(b, true, false);
            } else {
                // A correct choice that was not chosen also lands here when the question is
                // Socratic; it gets a greyed caption and no revealing picture.
                if (!correct)
                    setFaces(b, TQMXResources::cpBoxDisabled, -1, -1, -1, -1);
                showAs(b, false, false);
            }
            continue;
        }
        // Tag is a display position, while Selected and LastCorrectIndex are compared as answer
        // indexes, so the position is converted through the answer itself.
        const int index = mc->IndexOf(answer);
        const bool isCorrect = index == mc->LastCorrectIndex();
        // A negative Selected never counts as a chosen answer, whatever IndexOf returns.
        const bool isChosen = index == mc->Selected && mc->Selected >= 0;
        if (isCorrect && isChosen) {
            setFaces(b, -1, -1, TQMXResources::cpChosenRight, -1, TQMXResources::cpChosenRight);
            showAs(b, true, true);
        } else if (isCorrect && !socratic) {
            setFaces(b, -1, -1, TQMXResources::cpRoundRevealed, -1, TQMXResources::cpRoundRevealed);
            showAs(b, true, true);
        } else if (isChosen) {
            setFaces(b, -1, -1, TQMXResources::cpChosenWrong, -1, TQMXResources::cpChosenWrong);
            showAs(b, true, false);
        } else {
            showAs(b, false, false);
        }
    }
    update();
}

void TQMXMCControl::EnableInput()
{
    const bool multi = MultChoice && MultChoice->MultiAnswers;
    for (TQMXMCAnswerPanel *panel : m_panels) {
        TQMXImageButton *b = panel->Button();
        panel->Side()->setEnabled(true);
        b->setEnabled(true);
        b->CaptionColor = QColor();
        b->DisabledCaptionEffect = true;
        // ShowResult may have pressed or released buttons to show the outcome, so the student's
        // own selection is put back from the stored state.
        b->SetPressed(multi ? panel->Marked : panel->Tag == ChosenPosition);
        b->update();
    }
}

// Clears the selection without calling OnChange, and leaves pictures and enabled states alone.
void TQMXMCControl::ClearSelection()
{
    for (TQMXMCAnswerPanel *panel : m_panels) {
        panel->Button()->SetPressed(false);
        panel->Marked = false;
    }
    ChosenPosition = -1;
    m_keyPosition = -1;
    showKeyPosition();
}

// ---- keys ----

void TQMXMCControl::keyPressEvent(QKeyEvent *e)
{
    TQMXProblem *problem = MultChoice ? MultChoice->Problem() : nullptr;
    // Nothing pressed counts while the problem checks the answers.
    if (problem && problem->Checking) {
        e->accept();
        return;
    }
    // While some answer is still missing, Enter is not taken here and passes through the base
    // class to the parent widget.
    if (problem && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && problem->AllAnswered()) {
        e->accept();
        if (problem->Hooks.OnSubmit)
            problem->Hooks.OnSubmit(problem);
        return;
    }
    const bool moveBack = e->key() == Qt::Key_Up || e->key() == Qt::Key_Left;
    const bool moveOn = e->key() == Qt::Key_Down || e->key() == Qt::Key_Right;
    const bool press = e->key() == Qt::Key_Space;
    // With Shift, Ctrl or Alt held, these keys are left to the base class.
    if ((moveBack || moveOn || press) && e->modifiers() == Qt::NoModifier) {
        e->accept();
        // Without a keyboard position, Space acts on the chosen choice or else the first, the same
        // one that showKeyPosition outlines.
        if (moveBack || moveOn)
            moveKeyPosition(moveBack ? -1 : 1);
        else
            pressAt(m_keyPosition >= 0 ? m_keyPosition : std::max(ChosenPosition, 0));
        return;
    }
    QWidget::keyPressEvent(e);
}

void TQMXMCControl::moveKeyPosition(int step)
{
    const int n = PanelCount();
    if (n == 0)
        return;
    int from = m_keyPosition >= 0 ? m_keyPosition : ChosenPosition;
    // The first press lands on the first (or, going back, the last) choice.
    if (from < 0)
        from = step > 0 ? -1 : n;
    // Wraps at both ends. With four choices, going on from 3 gives 0, and going back from 0 gives
    // (-1 + 4) % 4 = 3; the added n is needed because % keeps the negative sign.
    const int to = ((from + step) % n + n) % n;
    // With several answers the arrows move only the outline and Space ticks. With a single answer,
    // moving also chooses, as in a group of radio buttons.
    if (MultChoice && MultChoice->MultiAnswers) {
        m_keyPosition = to;
        showKeyPosition();
    } else if (to != ChosenPosition) {
        pressAt(to);
    } else {
        m_keyPosition = to;
        showKeyPosition();
    }
}

void TQMXMCControl::pressAt(int position)
{
    TQMXMCAnswerPanel *panel = Panel(position);
    // A locked control shows the outcome; its buttons take nothing.
    if (!panel || !panel->Button()->isEnabled())
        return;
    const bool multi = MultChoice && MultChoice->MultiAnswers;
    // Unlike a mouse click, Space on the choice already made does not release it.
    if (!multi && panel->Button()->Pressed()) {
        m_keyPosition = position;
        showKeyPosition();
        return;
    }
    // The state is set before ButtonClick, which reads it back from the button to record the
    // selection.
    panel->Button()->SetPressed(multi ? !panel->Button()->Pressed() : true);
    ButtonClick(position);
}

void TQMXMCControl::showKeyPosition()
{
    // Without focus the value is -1, which matches no Tag, so every outline is removed. With focus
    // but neither a key position nor a choice, the first choice is outlined.
    const int shown = !hasFocus() ? -1 : m_keyPosition >= 0 ? m_keyPosition : std::max(ChosenPosition, 0);
    for (TQMXMCAnswerPanel *panel : m_panels)
        panel->SetFocusMark(panel->Tag == shown);
}

void TQMXMCControl::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    showKeyPosition();
}

void TQMXMCControl::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    showKeyPosition();
}

// ---- the "You answered:" popup ----

void TQMXMCControl::watch(QWidget *w)
{
    // Mouse events go to the innermost widget, so the panel and all its descendants are watched.
    // Only widgets that exist at the time of the call are covered.
    w->installEventFilter(this);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void TQMXMCControl::ShowHintPopup()
{
    TQMXMultChoice *mc = MultChoice;
    // The popup is only for a locked wrong answer, and never for a Socratic question.
    if (!mc || !mc->Locked || mc->Correct || mc->IsSocratic())
        return;
    if (HintPopup() && HintPopup()->isVisible())
        return;
    auto *hint = qobject_cast<TfrmMultChoiceHint *>(m_popup.Ensure());
    if (!hint)
        return;
    // The form is kept between visits, so its content is renewed each time before it is shown.
    hint->Refill();
    m_popup.Show(this);
}

void TQMXMCControl::HideHintPopup()
{
    // Kept for the next visit; it goes (deleteLater) with the control.
    m_popup.Hide();
}

void TQMXMCControl::pointerEntered()
{
    m_pointerInside = true;
    ShowHintPopup();
}

void TQMXMCControl::pointerLeft()
{
    // Moving from one part of the control to another leaves one part and
    // enters the next; only a leave that no enter follows closes the popup.
    m_pointerInside = false;
    // The zero timer fires after the events already waiting. Moving from button to text clears the
    // flag, the text's Enter sets it again, and the timer then finds it set and leaves the popup
    // open.
    QTimer::singleShot(0, this, [self = QPointer<TQMXMCControl>(this)] {
        if (self && !self->m_pointerInside)
            self->HideHintPopup();
    });
}

void TQMXMCControl::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    pointerEntered();
}

void TQMXMCControl::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    pointerLeft();
}

void TQMXMCControl::clickFromText(TQMXMCAnswerPanel *panel, QPoint viewportPos)
{
    // A click on a choice's text chooses it as its button would, unless it
    // is on a link.
    rv::RichView *view = panel->View();
    // Blank space has no item and counts as a click on the choice. Links, hot spots and embedded
    // controls keep their clicks for themselves.
    if (const rv::Item *item = view->itemAt(viewportPos)) {
        if (item->isText() && view->styles().text(item->styleNo).jump)
            return;
        if (item->styleNo == rv::rvsHotspot || item->styleNo == rv::rvsHotPicture)
            return;
        if (item->styleNo == rv::rvsQMXControl || item->styleNo == rv::rvsComponent)
            return;
    }
    TQMXImageButton *b = panel->Button();
    if (b->isEnabled() && panel->Side()->isEnabled())
        b->click();
}

// Only observes: the result comes from the base class, so the watched widgets still receive their
// events.
bool TQMXMCControl::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
        pointerEntered();
        break;
    case QEvent::Leave:
        pointerLeft();
        break;
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton)
            break;
        // Releases on the button itself are not matched here; its own clicked signal handles them,
        // and the choice is not toggled twice.
        for (TQMXMCAnswerPanel *panel : m_panels)
            if (watched == panel->View()->viewport() || watched == panel->Client()) {
                QPoint at = me->position().toPoint();
                // itemAt is given viewport coordinates, so a position reported by the client panel
                // is converted first.
                if (watched == panel->Client())
                    at = panel->View()->viewport()->mapFrom(panel->Client(), at);
                clickFromText(panel, at);
                break;
            }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void TQMXMCControl::printSelf(const hosted::PrintSelfParams &params)
{
    if (!params.canvas)
        return;
    params.canvas->save();
    params.canvas->setPen(Qt::red);
    params.canvas->setBrush(Qt::NoBrush);
    params.canvas->drawRect(params.itemRect);
    params.canvas->restore();
}

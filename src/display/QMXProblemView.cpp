/*
 * Joins one problem to the widgets of one page. The constructor attaches the view to the problem
 * as its display, so the problem's flow calls back here: content calls go to the frame panel found
 * for a window, feedback calls open a dialog. Display and Redisplay let the problem run first,
 * then arrange the frames, refresh the scroll bars and set the focus, in that order. Message
 * popups share one slot, which is emptied before a new popup is made and again when the popup
 * closes.
 */
#include "display/QMXProblemView.h"

#include "display/QMXFramePanel.h"
#include "display/QMXLayoutView.h"
#include "display/QMXPopups.h"

#include "platform/richview/RVStyle.h"
#include "platform/richview/RichView.h"
#include "platform/ui/UiService.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXMessage.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXPlacedControls.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

std::shared_ptr<rv::StyleSheet> MakePlayerStyleSheet()
{
    auto sheet = std::make_shared<rv::StyleSheet>();
    // Both style lists are emptied first, so positions follow the order of the calls below:
    // "Normal" is text style 0 and "Hyperlink" is 4, while the paragraph styles are 0 and 1.
    sheet->textStyles.clear();
    auto text = [&](const char *name, int size, bool bold, bool italic, rv::Color color, bool jump) {
        rv::TextStyle s;
        s.styleName = QString::fromLatin1(name);
        s.fontName = QStringLiteral("Arial");
        s.size = size;
        s.bold = bold;
        s.italic = italic;
        s.color = color;
        s.jump = jump;
        // Underlining follows the jump flag, so of these styles only "Hyperlink" is underlined.
        s.underline = jump;
        sheet->textStyles.push_back(s);
    };
    text("Normal", 10, false, false, rv::clWindowText, false);
    text("Bold", 10, true, false, rv::clWindowText, false);
    text("Italic", 10, false, true, rv::clWindowText, false);
    text("Heading", 12, true, false, rv::Color(0x993300), false);
    text("Hyperlink", 10, false, false, rv::Color(0xCC6633), true);
    sheet->paraStyles.clear();
    rv::ParaStyle normal;
    normal.styleName = QStringLiteral("Normal");
    sheet->paraStyles.push_back(normal);
    rv::ParaStyle center;
    center.styleName = QStringLiteral("Center");
    center.alignment = rv::Alignment::Center;
    sheet->paraStyles.push_back(center);
    return sheet;
}

TQMXProblemView::TQMXProblemView(TQMXProblem *problem, QWidget *page) : QObject(page), m_problem(problem), m_page(page), m_frames(new TQMXLayoutView(problem, page, this))
{
    if (!m_problem->Styles())
        m_problem->AssignStyle(*MakePlayerStyleSheet());
    m_problem->AttachDisplay(this, this, this);
    // The hook is stored in the problem and can outlive this view, so it holds a guarded pointer
    // and does nothing once the view is gone. It also leaves the focus alone in review mode and
    // while the page's window is hidden.
    QPointer<TQMXProblemView> self(this);
    m_problem->Hooks.OnFocusFirstControl = [self](TQMXProblem *problem) {
        if (!self || problem->Modes.ReviewMode || !self->m_page || !self->m_page->window()->isVisible())
            return;
        self->FocusFirstControl();
        self->FocusActiveControl();
    };
    if (page)
        page->installEventFilter(this);
}

// The problem forgets this display by itself (it watches the QObject), so
// nothing here touches a problem that may already be gone.
TQMXProblemView::~TQMXProblemView() = default;

TQMXLayoutManager *TQMXProblemView::Layout() const { return m_problem->GetLayoutManager(); }

void TQMXProblemView::Display()
{
    // Deleting the label also clears the guarded pointer, so a second Display replaces the label
    // instead of stacking another one, and an empty label text leaves none.
    if (m_notTestLabel)
        delete m_notTestLabel.data();
    m_problem->Display();
    if (!m_problem->NotTestItemLabel.isEmpty() && m_page) {
        auto *label = new QLabel(m_problem->NotTestItemLabel, m_page);
        label->move(10, 10);
        label->adjustSize();
        label->show();
        m_notTestLabel = label;
    }
    if (Layout()) {
        m_frames->Arrange();
        m_frames->RefreshScrollBars();
    }
    FocusFirstControl();
    FocusActiveControl();
}

void TQMXProblemView::Redisplay()
{
    // The label made by Display is not touched here and stays as it was.
    m_problem->Redisplay();
    if (Layout()) {
        m_frames->Arrange();
        m_frames->RefreshScrollBars();
    }
    FocusFirstControl();
    FocusActiveControl();
}

QWidget *TQMXProblemView::FocusFirstControl()
{
    // An exception from any step below ends in a null answer, even if the control had already
    // taken the focus.
    try {
        QWidget *control = TQMXPlacedControls::FocusFirstControl(*m_problem->ObjectManager());
        if (control) {
            m_frames->HighlightFocus(control);
            // Whatever kind of answer takes the keys, it starts in sight
            // (with the opening lines of the step, where both fit).
            for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
                if (auto *view = qobject_cast<rv::RichView *>(w)) {
                    view->revealControl(control, true);
                    break;
                }
        }
        return control;
    } catch (...) {
        return nullptr;
    }
}

void TQMXProblemView::FocusActiveControl()
{
    // Null is passed unless the problem is waiting for input, so a control that still has the
    // keyboard focus is not highlighted after that.
    if (Layout())
        m_frames->HighlightFocus(m_problem->State == psWaitingInput
                                     ? TQMXPlacedControls::GetFocusedControl(*m_problem->ObjectManager())
                                     : nullptr);
    PlaceArrowMarker();
}

void TQMXProblemView::PlaceArrowMarker()
{
    if (!m_marker)
        return;
    QWidget *control = nullptr;
    int offset = 0;
    const bool baseline = m_problem->State == psWaitingInput &&
                          TQMXPlacedControls::GetFocusedControlBaseline(*m_problem->ObjectManager(), control, offset);
    TQMXFramePanel *panel = nullptr;
    // Takes the first shown frame that contains the control at any depth; without one the marker
    // is hidden.
    if (baseline && control && Layout())
        for (int i = 0; i < Layout()->GetShownFrameCount() && !panel; ++i)
            if (TQMXFramePanel *p = m_frames->GetFramePanel(i); p && p->isAncestorOf(control))
                panel = p;
    if (!panel) {
        m_marker->hide();
        return;
    }
    // The marker is centred on the control's baseline and set left of the frame, in screen
    // coordinates. With the control at y 300, a baseline offset of 14 and a marker 16 high, top is
    // 300 + 14 - 8 = 306.
    const int top = control->mapToGlobal(QPoint(0, 0)).y() + offset - m_marker->height() / 2;
    const int left = panel->mapToGlobal(QPoint(0, 0)).x() - m_problem->DisplaySettings.MarkerOffset;
    QWidget *parent = m_marker->parentWidget();
    // A child widget is moved in its parent's coordinates, so the screen point is converted back
    // first.
    m_marker->move(parent ? parent->mapFromGlobal(QPoint(left, top)) : QPoint(left, top));
    m_marker->show();
    m_marker->raise();
}

void TQMXProblemView::UpdateLayout()
{
    if (Layout()) {
        m_frames->Arrange();
        PlaceArrowMarker();
    }
}

bool TQMXProblemView::eventFilter(QObject *watched, QEvent *e)
{
    // Resizes that arrive before a frame is shown are skipped. The event is only observed, and the
    // page still handles it itself.
    if (watched == m_page && e->type() == QEvent::Resize && Layout() && Layout()->GetShownFrameCount() > 0) {
        m_frames->Arrange();
        PlaceArrowMarker();
    }
    return QObject::eventFilter(watched, e);
}

// ---- frame sink ----

bool TQMXProblemView::HasFrame(TQMXWindow *window) { return m_frames->FindFramePanel(window); }

void TQMXProblemView::ClearContent(TQMXWindow *window)
{
    if (TQMXFramePanel *panel = m_frames->FindFramePanel(window))
        panel->ClearContent();
}

void TQMXProblemView::AppendContent(TQMXWindow *window, const QString &content, int lineMode, TQMXStep *)
{
    // The step's controls are made and recorded while the text is read.
    if (TQMXFramePanel *panel = m_frames->FindFramePanel(window))
        panel->AppendContent(content, lineMode);
}

void TQMXProblemView::RemoveLastContent(TQMXWindow *window)
{
    if (TQMXFramePanel *panel = m_frames->FindFramePanel(window))
        panel->RemoveLastContent();
}

void TQMXProblemView::Build()
{
    m_frames->Build();
}

// ---- feedback ----

int TQMXProblemView::run(TfrmPopupMsg *popup, bool modal)
{
    QPointer<TQMXProblemView> self(this);
    popup->OnClosed = [self](TfrmPopupMsg *closed) {
        if (!self)
            return;
        // The slot is emptied only if it still holds the popup that closed, so a newer popup is
        // not forgotten.
        if (self->m_popup == closed)
            self->m_popup = nullptr;
        try {
            self->FocusFirstControl();
        } catch (...) {
        }
    };
    m_popup = popup;
    if (modal && ModalThroughService) {
        const int r = Ui::service().execModal(popup);
        // The callback is dropped once the modal run is over, so the later deletion cannot call
        // back into the view.
        popup->OnClosed = nullptr;
        if (m_popup == popup)
            m_popup = nullptr;
        popup->deleteLater();
        return r;
    }
    // Without a modal run the dialog deletes itself on closing, and the 0 returned at once is no
    // answer from the user.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->show();
    return 0;
}

int TQMXProblemView::ShowMessage(TQMXMessage *message, bool modal)
{
    CloseFeedback();
    // Once the work is handed in, the neutral banner replaces the verdict.
    TfrmPopupMsg *popup =
        TfrmPopupMsg::CreateForMessage(m_page, message, message->IsCorrectMessage, m_handedIn, false, false);
    popup->setProperty("plainText", TQMXUiFeedback(m_problem).MessageText(message));
    return run(popup, modal);
}

int TQMXProblemView::ShowPopupMessage(const QString &markup, int width, bool modal)
{
    CloseFeedback();
    TfrmPopupMsg *popup = TfrmPopupMsg::CreateForText(m_page, m_problem, markup, false, width, m_handedIn);
    const TQMXUiFeedback text(m_problem);
    // Controls in the markup are resolved before it is reduced to plain text.
    popup->setProperty("plainText", text.PlainText(text.ResolveControls(markup)));
    return run(popup, modal);
}

int TQMXProblemView::ShowTryAgain(bool modal)
{
    return ShowPopupMessage(
        QStringLiteral("<text textstyle=\"Bold\" parastyle=\"Center\">Please try again.</text>"), 40, modal);
}

int TQMXProblemView::ShowCorrect() { return ShowPopupCorrect(m_page); }

int TQMXProblemView::ConfirmHint(const QString &markup)
{
    CloseFeedback();
    auto *confirm = new TfrmHintConfirmation(m_page, m_problem, markup, 0);
    confirm->setProperty("plainText", TQMXUiFeedback::PlainText(markup));
    const int r = Ui::service().execModal(confirm);
    confirm->deleteLater();
    return r;
}

void TQMXProblemView::CloseFeedback()
{
    if (TfrmPopupMsg *popup = m_popup) {
        m_popup = nullptr;
        // The slot and the callback are cleared before hiding, so closing from here does not move
        // the focus. Deletion is left to the event loop, which lets popup code still on the call
        // stack finish.
        popup->OnClosed = nullptr;
        popup->hide();
        popup->deleteLater();
    }
}

// The problem shown in a page panel: step content goes into the frames of
// the layout manager, feedback into the popups, and the focus onto the
// top-left answer control that is due. It plugs into the problem flow as its
// frame sink and its feedback, so Display, Advance and CheckAnswer drive it.
#pragma once

#include "problem/QMXFeedback.h"
#include "display/QMXPopups.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QLabel;
class QWidget;
class TfrmPopupMsg;
class TQMXLayoutManager;
class TQMXLayoutView;
class TQMXProblem;
namespace rv {
class StyleSheet;
}

// The standard text styles ("Normal", "Bold", "Italic", "Heading",
// "Hyperlink") and paragraph styles ("Normal", "Center") the player gives a
// problem that has none.
std::shared_ptr<rv::StyleSheet> MakePlayerStyleSheet();

class TQMXProblemView : public QObject, public IQMXFrameSink, public IQMXFeedback
{
    Q_OBJECT
public:
    // Installs itself as the problem's frame sink and feedback; the page
    // panel receives the frame panels.
    TQMXProblemView(TQMXProblem *problem, QWidget *page);
    ~TQMXProblemView() override;

    TQMXProblem *Problem() const { return m_problem; }
    QWidget *Page() const { return m_page; }
    TQMXLayoutManager *Layout() const;
    // The frame panels on the page.
    TQMXLayoutView *Frames() const { return m_frames; }

    // The problem's Display and Redisplay, then the scroll bars, the focus on
    // the first control, the highlight and the arrow marker.
    void Display();
    void Redisplay();
    // Focus on the top-left graded control (errors are ignored); answers it.
    QWidget *FocusFirstControl();
    // Highlights the frame of the focused control and places the marker.
    void FocusActiveControl();
    // The arrow that points at the answer control that is due (optional).
    void PlaceArrowMarker();
    // The open message popup, if any.
    TfrmPopupMsg *CurrentPopup() const { return m_popup; }

    // ---- frame sink ----
    bool HasFrame(TQMXWindow *window) override;
    void ClearContent(TQMXWindow *window) override;
    void AppendContent(TQMXWindow *window, const QString &content, int lineMode, TQMXStep *step) override;
    void RemoveLastContent(TQMXWindow *window) override;
    void Build() override;
    void UpdateLayout() override;

    // ---- feedback ----
    int ShowMessage(TQMXMessage *message, bool modal) override;
    int ShowPopupMessage(const QString &markup, int width, bool modal) override;
    int ShowTryAgain(bool modal) override;
    void SetHandedIn(bool handedIn) override { m_handedIn = handedIn; }
    int PopupRoom() const override { return m_page ? m_page->width() : 0; }
    int ShowCorrect() override;
    void CloseFeedback() override;
    // Message popups keep their plain text in the dialog's "plainText"
    // property, for hosts that script the answer and log what was shown.
    // The hint confirmation window, modal through the ui service, keeps its
    // plain text there too.
    int ConfirmHint(const QString &markup) override;

    // Whether the popups are run modally through the ui service (the
    // default) or only shown (a test may keep a modal popup open).
    bool ModalThroughService = true;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    int run(TfrmPopupMsg *popup, bool modal);

    TQMXProblem *m_problem;
    QPointer<QWidget> m_page;
    TQMXLayoutView *m_frames;
    QPointer<TfrmPopupMsg> m_popup;
    bool m_handedIn = false;
    QPointer<QWidget> m_marker;
    QPointer<QLabel> m_notTestLabel;
};

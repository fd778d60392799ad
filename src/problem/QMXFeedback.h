// What the problem flow needs from the display side, as small interfaces:
// where feedback goes (a popup over the problem's panel), where step content
// goes (the frames of the problem panel), and how a message condition is
// evaluated. The problem keeps a default of each, so the whole flow runs
// without a window: feedback through the ui service (so tests script modal
// results, including the need-help result), step content into a recording
// sink that also places the step's answer controls as records.
#pragma once

#include <QString>
#include <QStringList>

class TQMXMessage;
class TQMXProblem;
class TQMXStep;
class TQMXWindow;

// The modal result of the feedback popup's need-help button.
inline constexpr int mrNeedHelp = 123;

class IQMXFeedback
{
public:
    virtual ~IQMXFeedback() = default;
    // Shows an author's message (its steps' content). Modal: answers the
    // popup's modal result; otherwise 0.
    virtual int ShowMessage(TQMXMessage *message, bool modal) = 0;
    // Shows rich-text markup ("<text>...</text>" lines) of the given width.
    virtual int ShowPopupMessage(const QString &markup, int width, bool modal) = 0;
    // The bold, centred "Please try again." popup.
    virtual int ShowTryAgain(bool modal) = 0;
    // The shaped "correct" popup, modal, centred over the panel.
    virtual int ShowCorrect() = 0;
    // Closes the open feedback popup, if any.
    virtual void CloseFeedback() = 0;
    // Asks the student to confirm a hint (rich-text markup); 1 (OK) confirms.
    virtual int ConfirmHint(const QString &markup) = 0;
    // While set, the popups shown answer work that a person grades (an
    // essay handed in): they carry the neutral "recorded" banner, never the
    // verdict of a wrong answer.
    virtual void SetHandedIn(bool handedIn) { (void)handedIn; }
    // The widest, in pixels, a popup may grow: the panel it is shown over;
    // 0 when there is no such limit.
    virtual int PopupRoom() const { return 0; }
};

// Feedback through Ui::service(): every popup is a message box whose text is
// the markup's plain text; a non-modal popup answers 0 whatever the box did.
class TQMXUiFeedback : public IQMXFeedback
{
public:
    explicit TQMXUiFeedback(TQMXProblem *problem) : m_problem(problem) {}
    int ShowMessage(TQMXMessage *message, bool modal) override;
    int ShowPopupMessage(const QString &markup, int width, bool modal) override;
    int ShowTryAgain(bool modal) override;
    int ShowCorrect() override;
    void CloseFeedback() override {}
    int ConfirmHint(const QString &markup) override;

    // The plain text of rich-text markup (tags dropped, "<text>" lines joined
    // by line breaks).
    static QString PlainText(const QString &markup);
    // Replaces every placed control by its object's text.
    QString ResolveControls(const QString &markup) const;
    // The plain text of a message's steps, one after the other.
    QString MessageText(const TQMXMessage *message) const;

private:
    int show(const QString &text, bool modal);
    TQMXProblem *m_problem;
};

// The frames of the problem panel, as the problem flow drives them. Each
// window of the problem has at most one frame.
class IQMXFrameSink
{
public:
    virtual ~IQMXFrameSink() = default;
    virtual bool HasFrame(TQMXWindow *window) = 0;
    virtual void ClearContent(TQMXWindow *window) = 0;
    // Appends rich-text XML ("rvxml") joined by the line mode (0 addblank,
    // 1 nextline, 2 sameline). `step` is the step the content belongs to (none
    // for a prefix); the sink places its answer controls through
    // TQMXProblem::PlaceStepControls.
    virtual void AppendContent(TQMXWindow *window, const QString &content, int lineMode, TQMXStep *step) = 0;
    // Removes what the last AppendContent into this frame added.
    virtual void RemoveLastContent(TQMXWindow *window) = 0;
    // Forgets every frame's content (a new display).
    virtual void Build() = 0;
    // Arranges the frames again after content changed size (a control that
    // grew); a sink without frames on screen has nothing to do.
    virtual void UpdateLayout() {}
};

// Keeps each frame's content as a list of appended pieces; the model sink
// the problem uses when no display is attached.
class TQMXRecordingFrameSink : public IQMXFrameSink
{
public:
    explicit TQMXRecordingFrameSink(TQMXProblem *problem) : m_problem(problem) {}
    bool HasFrame(TQMXWindow *window) override { return window != nullptr; }
    void ClearContent(TQMXWindow *window) override;
    void AppendContent(TQMXWindow *window, const QString &content, int lineMode, TQMXStep *step) override;
    void RemoveLastContent(TQMXWindow *window) override;
    void Build() override { m_frames.clear(); }
    // The pieces appended into a window's frame, in order.
    QStringList Content(TQMXWindow *window) const;

private:
    struct Frame {
        TQMXWindow *Window;
        QStringList Pieces;
    };
    Frame &frame(TQMXWindow *window);
    TQMXProblem *m_problem;
    QList<Frame> m_frames;
};

// Evaluates a message condition to a flag. Any failure answers false.
class IQMXConditionEvaluator
{
public:
    virtual ~IQMXConditionEvaluator() = default;
    virtual bool ConditionHolds(TQMXProblem *problem, const QString &text) = 0;
};

// The default: evaluates the text in the problem's expression context (so
// references to objects and variables, "~name", resolve) and converts its
// value to a flag; a blank text is 0.
class TQMXExprConditionEvaluator : public IQMXConditionEvaluator
{
public:
    bool ConditionHolds(TQMXProblem *problem, const QString &text) override;
};

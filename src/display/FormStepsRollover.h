// The steps rollover: a small borderless, pale yellow window with a rounded
// outline that shows the steps of a rollover popup step while the mouse
// rests on the popup step. Mouse hits pass through it, and showing it does
// not take the focus from the answer being typed.
#pragma once

#include <QRect>
#include <QWidget>

class TQMXFramePanel;
class TQMXMessage;
class TQMXProblem;

class TfrmStepsRollover : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CornerSize = 6;
    // Shows every step of the message (a step that does not exist says so)
    // and takes the size of the text: max(20, the message's width) characters
    // wide (70 without a message), as high as the text but no higher than
    // the screen.
    TfrmStepsRollover(QWidget *owner, TQMXProblem *problem, TQMXMessage *message);

    TQMXFramePanel *FramePanel() const { return m_panel; }
    int WidthChars() const { return m_widthChars; }
    // Index of the last step shown.
    int StepIndex() const { return m_stepIndex; }

    // Where the window goes for an anchor (the popup step, in screen
    // coordinates): its left at the anchor's left and its top 20 pixels below
    // the anchor's bottom; when it would then reach below the screen and fits
    // above the anchor, its bottom at the anchor's top instead.
    static QPoint Position(const QRect &anchor, const QSize &size, const QRect &screen);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void appendStep(const QString &xml);
    void fitSize();

    TQMXProblem *m_problem;
    TQMXMessage *m_message;
    TQMXFramePanel *m_panel;
    int m_widthChars = 70;
    int m_charWidth = 10;
    int m_lineHeight = 10;
    int m_stepIndex = -1;
};

// A panel that shows a piece of problem rich text and can size itself to
// it: without wrapping it takes the width of its widest line, and either
// way the height of its text. The multiple choice's "hint" panel and its
// "You answered:" popup show the student's choices in one.
//
// The panel keeps its own copy of the problem's styles, since switching
// wrapping off changes the paragraph styles it formats with.
#pragma once

#include <QFrame>

class TQMXProblem;
namespace rv {
class RichView;
}

class TQMXRichViewPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TQMXRichViewPanel(TQMXProblem *problem, QWidget *parent = nullptr);

    rv::RichView *View() const { return m_view; }
    const QString &Text() const { return m_text; }
    // Empties the view and loads the rich-text XML (objects named in it get
    // their controls).
    void SetText(const QString &xml);
    void SetWordWrap(bool wrap);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    // Sizes the panel to its text now (auto-size on).
    void AdjustToText();
    // Whether the text holds a control whose width is a percentage of its line.
    bool HasPercentControls();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void applyWrap();
    TQMXProblem *m_problem;
    rv::RichView *m_view;
    QString m_text;
    bool m_wrap = true;
    bool m_autoSize = false;
};

// Whether any control item of the view (table cells included) has a width
// in percent of its line.
bool HasPercentControls(rv::RichView *view);

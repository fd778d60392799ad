// A frame panel: a bordered panel holding a rich-text view that shows
// problem content appended as rich-text XML. The layout view makes one per
// frame of the problem's layout; the feedback popups are built from it too.
#pragma once

#include <QColor>
#include <QFrame>

class TQMXProblem;
namespace rv {
class RichView;
}

class TQMXFramePanel : public QFrame
{
    Q_OBJECT
    // How far the view is scrolled down, and the scroll position that puts
    // the line opening the newest content at the top (-1 before a format).
    Q_PROPERTY(int scrollTop READ ScrollTop)
    Q_PROPERTY(int readingTop READ ReadingTop)
public:
    explicit TQMXFramePanel(QWidget *owner);
    ~TQMXFramePanel() override;

    rv::RichView *View() const { return m_view; }
    TQMXProblem *Problem() const { return m_problem; }
    // The view takes the problem's text styles and link clicks go to it.
    void AttachProblem(TQMXProblem *problem);

    // Appends content by the line mode and answers the index of the first
    // new item. Unless the problem is being displayed the panel asks its
    // owner to re-arrange and, unless it is a test item, scrolls the new
    // content to the top.
    int AppendContent(const QString &richTextXml, int lineMode);
    void ClearContent();
    void RemoveLastContent();
    int LastContentStart = 0;

    // The formatted content's height plus 4 (plus a scroll bar's height when
    // the view scrolls sideways).
    int ContentHeight() const;
    // Shows the vertical scroll bar (10-pixel step) when the content
    // overflows, hides it otherwise (1-pixel step).
    void UpdateScrollBar(bool reformat);
    void HideScrollBar();
    int ScrollTop() const;
    int ReadingTop() const;

    QColor BorderColor = QColor(192, 192, 192);
    int BorderWidth = 1;
    void SetBorderColor(const QColor &color);

signals:
    // The content grew outside a display: the owner re-arranges.
    void contentResized();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    rv::RichView *m_view;
    TQMXProblem *m_problem = nullptr;
};

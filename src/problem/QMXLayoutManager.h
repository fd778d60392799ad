// The "layout" section of a problem: the layout type and its frames. When
// the problem is displayed the manager makes one frame panel per frame on
// the page panel the player gives it, arranges the panels by the layout type
// (again whenever the page changes size), draws the separators between them
// and answers which panel shows a window. A frame panel is a bordered panel
// holding a rich-text view that shows problem content appended as rich-text
// XML; the feedback popups are built from it too.
#pragma once

#include "problem/AttrParsers.h"
#include "problem/QMXElement.h"

#include <QFrame>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TQMXProblem;
class TQMXWindow;
namespace rv {
class RichView;
}

enum TQMXLayoutType { qmxFull, qmxTopBottom, qmxLeftRight, qmxSplitTop, qmxSplitLeft, qmxSplitRight, qmxSplitBottom };
const QStringList &LayoutTypeWords();

// Tag of the separator shapes on the page panel.
inline constexpr int kSeparatorTag = 4321;

class TQMXFramePanel : public QFrame
{
    Q_OBJECT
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

class TQMXFrame : public TQMXElement
{
public:
    explicit TQMXFrame(TQMXElement *owner) : TQMXElement(owner) {}
    QString WindowName;
    int X = 0, Y = 0, Height = 0, Width = 0, MinLines = 0;
    QPointer<TQMXFramePanel> Panel;

    // The window of that name (looked up once and kept).
    TQMXWindow *Window();
    void SetWindow(TQMXWindow *window) { m_window = window; m_looked = true; }
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;

private:
    TQMXWindow *m_window = nullptr;
    bool m_looked = false;
};

// What an arrangement needs to know about the page and the frames; kept
// apart from the widgets so the geometry rules can be checked as a table.
struct TQMXArrangeInput {
    TQMXLayoutType Type = qmxTopBottom;
    int W = 0, CW = 0, CH = 0; // page width, client width, client height
    int FrameCount = 0;
    std::array<int, 3> MinHeight{0, 0, 0};
    int Frame2Width = 0;
    // Content height of a frame formatted at a width.
    std::function<int(int frame, int width)> ContentHeight;
};
// The bounds of frames 0..2 (an empty rectangle: the frame is not shown).
// Widths and heights never go below 0.
std::array<QRect, 3> ArrangeFrames(const TQMXArrangeInput &in);
// Separator rectangles for the arranged bounds; t is the separator width.
std::vector<QRect> SeparatorRects(TQMXLayoutType type, int frameCount, const std::array<QRect, 3> &f, int t);

class TQMXLayoutManager : public TQMXElement
{
public:
    explicit TQMXLayoutManager(TQMXElement *owner);
    ~TQMXLayoutManager() override;

    TQMXLayoutType LayoutType = qmxTopBottom;

    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    // Empties the panels' text; frames and panels stay.
    void Clear() override;

    int GetFrameCount() const { return int(m_frames.size()); }
    TQMXFrame *GetFrame(int index) const;
    TQMXFrame *AddFrame(const QString &windowName);

    // Makes the frame panels on the page panel and arranges them. A layout
    // without frames shows each window (at most three) in a frame of its own.
    void Build(QWidget *pagePanel);
    void Arrange(QWidget *pagePanel);
    void RefreshScrollBars();
    void HighlightFocus(QWidget *control);
    TQMXFramePanel *FindFramePanel(TQMXWindow *window) const;
    // The index of the frame that shows the window, or -1.
    int FrameIndexOfWindow(TQMXWindow *window) const;
    // The frames in use: the section's, or the implicit ones.
    int GetShownFrameCount() const { return int(shownFrames().size()); }
    TQMXFramePanel *GetFramePanel(int index) const;
    // Text width of a window's frame on a printed page (745 full, 367 half, 0).
    int GetWindowTextWidth(const QString &windowName) const;

    // The measured width of "x" and line height of the first text style.
    int CharWidth = 10;
    int LineHeight = 10;
    int MinFrameHeight(int index) const;

private:
    std::vector<TQMXFrame *> shownFrames() const;
    void measure();
    void placeSeparators(QWidget *page, const std::array<QRect, 3> &bounds, int frameCount);

    std::vector<std::unique_ptr<TQMXFrame>> m_frames;
    std::vector<std::unique_ptr<TQMXFrame>> m_implicit;
    QPointer<QWidget> m_page;
    QSize m_lastSize;
};

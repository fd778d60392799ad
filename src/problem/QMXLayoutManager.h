// The "layout" section of a problem: the layout type and its frames, the
// geometry rules that arrange them on a page, and which frame shows a
// window. The widgets that show the frames (one frame panel per frame,
// separators between them) belong to the display; the manager reaches them
// only through IQMXFrameViews.
#pragma once

#include "problem/AttrParsers.h"
#include "problem/QMXElement.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TQMXProblem;
class TQMXWindow;

enum TQMXLayoutType { qmxFull, qmxTopBottom, qmxLeftRight, qmxSplitTop, qmxSplitLeft, qmxSplitRight, qmxSplitBottom };
const QStringList &LayoutTypeWords();

// The width of "x" and the line height of the problem's first text style
// (13-pixel Arial without styles): the units frames and popups are sized in.
void MeasureProblemFont(const TQMXProblem *problem, int &charWidth, int &lineHeight);

// What the layout manager asks of the widgets that show its frames.
class IQMXFrameViews
{
public:
    virtual ~IQMXFrameViews() = default;
    // Empties the text of every frame panel; the panels stay.
    virtual void ClearFrames() = 0;
    // The width of a shown frame's text view on screen; 0 when it is not
    // on screen.
    virtual int FrameViewWidth(int frame) const = 0;
};

class TQMXFrame : public TQMXElement
{
public:
    explicit TQMXFrame(TQMXElement *owner) : TQMXElement(owner) {}
    QString WindowName;
    int X = 0, Y = 0, Height = 0, Width = 0, MinLines = 0;
    // The display's panel that shows the frame; the manager frees it with
    // itself (the panel lives on the page, the frame in the document).
    QPointer<QObject> Panel;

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

    // Called before the frames are shown: a layout without frames shows
    // each window (at most three) in a frame of its own.
    void PrepareShownFrames();
    // The frames in use: the section's, or the implicit ones.
    std::vector<TQMXFrame *> ShownFrames() const;
    int GetShownFrameCount() const { return int(ShownFrames().size()); }
    // The index of the frame that shows the window, or -1.
    int FrameIndexOfWindow(TQMXWindow *window) const;

    // The widgets that show the frames now; `guard` is the object whose
    // end forgets them. Null detaches.
    void AttachViews(IQMXFrameViews *views, QObject *guard);
    IQMXFrameViews *Views() const { return m_viewsGuard ? m_views : nullptr; }
    // The width of a frame's text view on screen; 0 when it is not shown.
    int FrameViewWidth(int frame) const;
    // Text width of a window's frame on a printed page (745 full, 367 half, 0).
    int GetWindowTextWidth(const QString &windowName) const;

    // The measured width of "x" and line height of the first text style.
    int CharWidth = 10;
    int LineHeight = 10;
    int MinFrameHeight(int index) const;
    // Measures CharWidth and LineHeight from the problem's first text style.
    void Measure();

private:
    std::vector<std::unique_ptr<TQMXFrame>> m_frames;
    std::vector<std::unique_ptr<TQMXFrame>> m_implicit;
    IQMXFrameViews *m_views = nullptr;
    QPointer<QObject> m_viewsGuard;
};

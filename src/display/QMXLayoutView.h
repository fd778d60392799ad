// The widget half of a problem's layout: one frame panel per shown frame on
// the page panel the player gives it, arranged by the layout type (again
// whenever the page changes size), the separators between them, the
// highlight of the frame that holds the focused control, and which panel
// shows a window. The frames and their geometry rules are the layout
// manager's; this view asks the problem for its current manager each time,
// since loading another document makes a new one.
#pragma once

#include "problem/QMXLayoutManager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <array>

class QWidget;
class TQMXFramePanel;
class TQMXProblem;
class TQMXWindow;

// Tag of the separator shapes on the page panel.
inline constexpr int kSeparatorTag = 4321;

class TQMXLayoutView : public QObject, public IQMXFrameViews
{
    Q_OBJECT
public:
    TQMXLayoutView(TQMXProblem *problem, QWidget *page, QObject *parent = nullptr);
    ~TQMXLayoutView() override;

    TQMXLayoutManager *Layout() const;
    QWidget *Page() const { return m_page; }

    // Makes the frame panels on the page panel and arranges them.
    void Build();
    void Arrange();
    void RefreshScrollBars();
    void HighlightFocus(QWidget *control);

    TQMXFramePanel *GetFramePanel(int index) const;
    TQMXFramePanel *FindFramePanel(TQMXWindow *window) const;

    // ---- frame views ----
    void ClearFrames() override;
    int FrameViewWidth(int frame) const override;

private:
    void placeSeparators(const std::array<QRect, 3> &bounds, int frameCount);

    TQMXProblem *m_problem;
    QPointer<QWidget> m_page;
    // The frame panels this view made; freed with it.
    QList<QPointer<QWidget>> m_panels;
    QSize m_lastSize;
};

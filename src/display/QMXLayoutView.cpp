#include "display/QMXLayoutView.h"

#include "display/QMXFramePanel.h"
#include "platform/richview/RichView.h"
#include "problem/QMXProblem.h"

#include <QPalette>

namespace {

QColor toColor(QMXColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

TQMXFramePanel *panelOf(const TQMXFrame *frame) { return frame ? qobject_cast<TQMXFramePanel *>(frame->Panel) : nullptr; }

} // namespace

TQMXLayoutView::TQMXLayoutView(TQMXProblem *problem, QWidget *page, QObject *parent)
    : QObject(parent), m_problem(problem), m_page(page)
{
}

// The display goes with its panels, and the answer controls placed in them:
// what the student entered is already in the answer objects. The problem
// may be gone by now, so the view frees the panels it made itself.
TQMXLayoutView::~TQMXLayoutView()
{
    for (const QPointer<QWidget> &panel : std::as_const(m_panels))
        delete panel.data();
}

TQMXLayoutManager *TQMXLayoutView::Layout() const { return m_problem ? m_problem->GetLayoutManager() : nullptr; }

void TQMXLayoutView::Build()
{
    TQMXLayoutManager *layout = Layout();
    if (!layout)
        return;
    TQMXProblem *problem = m_problem;
    m_lastSize = QSize();
    // Old panels may be inside one of their own handlers (a link click that
    // shows the problem again): hidden now, freed by the event loop.
    for (TQMXFrame *frame : layout->ShownFrames())
        if (QObject *old = frame->Panel) {
            if (auto *w = qobject_cast<QWidget *>(old))
                w->hide();
            old->deleteLater();
            frame->Panel = nullptr;
        }
    for (const QPointer<QWidget> &panel : std::as_const(m_panels))
        if (panel) {
            panel->hide();
            panel->deleteLater();
        }
    m_panels.clear();
    layout->PrepareShownFrames();
    layout->AttachViews(this, this);
    QWidget *pagePanel = m_page;
    if (!pagePanel)
        return;
    const QColor bevel = toColor(problem->DisplaySettings.FrameBevelColor);
    for (TQMXFrame *frame : layout->ShownFrames()) {
        auto *panel = new TQMXFramePanel(pagePanel);
        panel->setObjectName(QStringLiteral("FramePanel_") + frame->WindowName);
        panel->AttachProblem(problem);
        panel->setPalette(pagePanel->palette());
        panel->BorderColor = bevel;
        panel->BorderWidth = problem->DisplaySettings.SeparatedFrames ? 0 : 1;
        QPointer<TQMXLayoutView> self(this);
        QObject::connect(panel, &TQMXFramePanel::contentResized, pagePanel, [self]() {
            if (self)
                self->Arrange();
        });
        panel->show();
        frame->Panel = panel;
        m_panels.append(panel);
    }
    for (QObject *child : pagePanel->children())
        if (child->property("qmxTag").toInt() == kSeparatorTag) {
            child->setProperty("qmxTag", 0);
            if (auto *w = qobject_cast<QWidget *>(child))
                w->hide();
            child->deleteLater();
        }
    if (problem->DisplaySettings.SeparatedFrames && layout->LayoutType != qmxFull) {
        const int count = layout->LayoutType == qmxTopBottom || layout->LayoutType == qmxLeftRight ? 1 : 2;
        for (int i = 0; i < count; ++i) {
            auto *shape = new QFrame(pagePanel);
            shape->setProperty("qmxTag", kSeparatorTag);
            shape->setObjectName(QStringLiteral("Separator%1").arg(i + 1));
            shape->setAutoFillBackground(true);
            QPalette pal = shape->palette();
            pal.setColor(QPalette::Window, bevel);
            shape->setPalette(pal);
            shape->hide();
        }
    }
    Arrange();
}

void TQMXLayoutView::Arrange()
{
    TQMXLayoutManager *layout = Layout();
    QWidget *pagePanel = m_page;
    if (!layout || !pagePanel)
        return;
    layout->Measure();
    const std::vector<TQMXFrame *> frames = layout->ShownFrames();
    if (frames.empty() || !panelOf(frames[0]))
        return;
    if (pagePanel->size() != m_lastSize) {
        for (TQMXFrame *frame : frames)
            if (TQMXFramePanel *panel = panelOf(frame))
                panel->HideScrollBar();
        m_lastSize = pagePanel->size();
    }
    TQMXArrangeInput in;
    in.Type = layout->LayoutType;
    in.W = pagePanel->width();
    in.CW = pagePanel->contentsRect().width();
    in.CH = pagePanel->contentsRect().height();
    in.FrameCount = std::min<int>(3, int(frames.size()));
    for (int i = 0; i < 3; ++i)
        in.MinHeight[size_t(i)] = layout->MinFrameHeight(i);
    in.Frame2Width = frames.size() > 2 ? frames[2]->Width : 0;
    in.ContentHeight = [&frames](int index, int width) {
        TQMXFramePanel *panel = size_t(index) < frames.size() ? panelOf(frames[size_t(index)]) : nullptr;
        if (!panel)
            return 0;
        if (panel->width() != width)
            panel->resize(width, panel->height());
        panel->View()->setGeometry(panel->rect());
        panel->View()->format();
        return panel->ContentHeight();
    };
    const std::array<QRect, 3> bounds = ArrangeFrames(in);
    for (size_t i = 0; i < frames.size(); ++i) {
        TQMXFramePanel *panel = panelOf(frames[i]);
        if (!panel)
            continue;
        if (i >= 3 || bounds[i].isNull()) {
            panel->hide();
            continue;
        }
        panel->setGeometry(bounds[i]);
        const int b = panel->BorderWidth;
        panel->View()->setGeometry(panel->rect().adjusted(b, b, -b, -b));
        panel->show();
        panel->UpdateScrollBar(true);
    }
    placeSeparators(bounds, in.FrameCount);
}

void TQMXLayoutView::placeSeparators(const std::array<QRect, 3> &bounds, int frameCount)
{
    TQMXLayoutManager *layout = Layout();
    TQMXProblem *problem = m_problem;
    if (!layout || !problem->DisplaySettings.SeparatedFrames || layout->LayoutType == qmxFull)
        return;
    QList<QWidget *> shapes;
    for (QObject *child : m_page->children())
        if (child->property("qmxTag").toInt() == kSeparatorTag)
            if (auto *w = qobject_cast<QWidget *>(child))
                shapes << w;
    TQMXLayoutType type = layout->LayoutType;
    const int needed = type == qmxTopBottom || type == qmxLeftRight ? 2 : 3;
    if (frameCount < needed)
        type = frameCount == 1 ? qmxFull : qmxTopBottom;
    const std::vector<QRect> rects = SeparatorRects(type, frameCount, bounds, problem->DisplaySettings.PanelSeparatorWidth + 1);
    for (int i = 0; i < shapes.size(); ++i) {
        if (size_t(i) < rects.size()) {
            shapes[i]->setGeometry(rects[size_t(i)]);
            shapes[i]->show();
            shapes[i]->raise();
        } else {
            shapes[i]->hide();
        }
    }
}

void TQMXLayoutView::RefreshScrollBars()
{
    if (TQMXLayoutManager *layout = Layout())
        for (TQMXFrame *frame : layout->ShownFrames())
            if (TQMXFramePanel *panel = panelOf(frame))
                panel->UpdateScrollBar(true);
}

void TQMXLayoutView::HighlightFocus(QWidget *control)
{
    TQMXLayoutManager *layout = Layout();
    TQMXProblem *problem = m_problem;
    if (!layout || problem->DisplaySettings.SeparatedFrames)
        return;
    for (TQMXFrame *frame : layout->ShownFrames()) {
        TQMXFramePanel *panel = panelOf(frame);
        if (!panel)
            continue;
        if (control && panel->isAncestorOf(control))
            panel->SetBorderColor(toColor(problem->DisplaySettings.InputBorderColor));
        else if (problem->DisplaySettings.ShowFrameBorders)
            panel->SetBorderColor(toColor(problem->DisplaySettings.FrameBevelColor));
        else
            panel->SetBorderColor(panel->palette().color(QPalette::Window));
    }
}

TQMXFramePanel *TQMXLayoutView::GetFramePanel(int index) const
{
    TQMXLayoutManager *layout = Layout();
    if (!layout)
        return nullptr;
    const std::vector<TQMXFrame *> frames = layout->ShownFrames();
    return index >= 0 && size_t(index) < frames.size() ? panelOf(frames[size_t(index)]) : nullptr;
}

TQMXFramePanel *TQMXLayoutView::FindFramePanel(TQMXWindow *window) const
{
    TQMXLayoutManager *layout = Layout();
    return layout ? GetFramePanel(layout->FrameIndexOfWindow(window)) : nullptr;
}

void TQMXLayoutView::ClearFrames()
{
    if (TQMXLayoutManager *layout = Layout())
        for (TQMXFrame *frame : layout->ShownFrames())
            if (TQMXFramePanel *panel = panelOf(frame))
                panel->ClearContent();
}

int TQMXLayoutView::FrameViewWidth(int frame) const
{
    TQMXFramePanel *panel = GetFramePanel(frame);
    return panel && panel->View() ? std::max(0, panel->View()->width()) : 0;
}

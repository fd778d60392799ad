#include "problem/QMXLayoutManager.h"

#include "platform/richview/RichView.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStepContent.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace {

QColor toColor(QMXColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QRect bounds(int left, int top, int width, int height)
{
    return QRect(left, top, std::max(0, width), std::max(0, height));
}

} // namespace

const QStringList &LayoutTypeWords()
{
    static const QStringList words = {QStringLiteral("full"),      QStringLiteral("topbottom"),
                                      QStringLiteral("leftright"), QStringLiteral("splittop"),
                                      QStringLiteral("splitleft"), QStringLiteral("splitright"),
                                      QStringLiteral("splitbottom")};
    return words;
}

// ---- frame panel ----

TQMXFramePanel::TQMXFramePanel(QWidget *owner) : QFrame(owner), m_view(new rv::RichView(this))
{
    setAutoFillBackground(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setProperty(kRichTextViewProperty, true);
    rv::DocumentOptions &o = m_view->document().options;
    o.topMargin = 4;
    o.leftMargin = 8;
    o.bottomMargin = 0;
    o.vScrollVisible = false;
    // Content wider than the frame (a long typed answer, a wide table)
    // scrolls sideways instead of being cut off at the frame's edge.
    o.hScrollVisible = true;
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setGeometry(rect());
}

TQMXFramePanel::~TQMXFramePanel() = default;

void TQMXFramePanel::AttachProblem(TQMXProblem *problem)
{
    m_problem = problem;
    if (problem && problem->Styles())
        m_view->setStyles(std::make_shared<rv::StyleSheet>(*problem->Styles()));
    connect(m_view, &rv::RichView::linkClicked, this, [this](const QString &hint, const QString &text) {
        if (m_problem && m_problem->OnLinkClicked)
            m_problem->OnLinkClicked(m_problem, hint, text);
    });
}

int TQMXFramePanel::AppendContent(const QString &richTextXml, int lineMode)
{
    if (!m_problem)
        return m_view->itemCount();
    const int start = TQMXStepContent::AppendStepContent(*m_problem, m_view, richTextXml, true, lineMode);
    LastContentStart = start;
    if (!m_problem->Displaying) {
        emit contentResized();
        if (!m_problem->Modes.TestItem)
            m_view->scrollToItem(start);
    }
    return start;
}

void TQMXFramePanel::ClearContent()
{
    m_view->clear();
    LastContentStart = 0;
    m_view->format();
}

void TQMXFramePanel::RemoveLastContent()
{
    m_view->deleteItemsFrom(LastContentStart);
    m_view->format();
}

int TQMXFramePanel::ContentHeight() const
{
    int h = m_view->documentHeight() + 4;
    if (m_view->contentWidth() > m_view->viewport()->width())
        h += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return h;
}

void TQMXFramePanel::UpdateScrollBar(bool reformat)
{
    rv::DocumentOptions &o = m_view->document().options;
    const bool overflow = ContentHeight() > height() - 2 * BorderWidth;
    m_view->setVerticalStep(overflow ? 10 : 1);
    if (overflow != o.vScrollVisible) {
        const int at = m_view->verticalScrollBar()->value();
        o.vScrollVisible = overflow;
        m_view->setVerticalScrollBarPolicy(overflow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (reformat) {
            m_view->format();
            m_view->verticalScrollBar()->setValue(at);
        }
    }
}

void TQMXFramePanel::HideScrollBar()
{
    m_view->document().options.vScrollVisible = false;
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TQMXFramePanel::SetBorderColor(const QColor &color)
{
    if (BorderColor != color) {
        BorderColor = color;
        update();
    }
}

void TQMXFramePanel::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    if (BorderWidth <= 0)
        return;
    QPainter p(this);
    p.setPen(QPen(BorderColor, BorderWidth));
    p.setBrush(Qt::NoBrush);
    const qreal half = BorderWidth / 2.0;
    p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

// ---- frame ----

TQMXWindow *TQMXFrame::Window()
{
    if (!m_looked) {
        m_looked = true;
        if (TQMXProblem *problem = GetProblem())
            m_window = dynamic_cast<TQMXWindow *>(problem->FindElement(WindowName));
    }
    return m_window;
}

void TQMXFrame::ReadXml(const xml::XmlElement &element)
{
    X = AttrToInt(element.attribute("x"), 0);
    Y = AttrToInt(element.attribute("y"), 0);
    MinLines = AttrToInt(element.attribute("minlines"), 0);
    Width = AttrToPercent(element.attribute("width"), 0);
    Height = AttrToPercent(element.attribute("height"), 0);
    WindowName = element.attribute("window");
    m_looked = false;
}

void TQMXFrame::WriteXml(xml::XmlElement &element)
{
    element.setAttribute("window", WindowName);
    if (MinLines != 0)
        element.setAttribute("minlines", QString::number(MinLines));
    if (Width != 0)
        element.setAttribute("width", QString::number(Width));
}

// ---- arrangement ----

std::array<QRect, 3> ArrangeFrames(const TQMXArrangeInput &in)
{
    std::array<QRect, 3> f{};
    if (in.FrameCount <= 0)
        return f;
    const int W = in.W, CW = in.CW, CH = in.CH;
    const int w = (W - 30) / 2;
    auto limit = [&](int h, int minHeight) { return std::max(0, std::min(h, CH - minHeight - 20)); };
    auto content = [&](int frame, int width) { return in.ContentHeight ? in.ContentHeight(frame, std::max(0, width)) : 0; };
    TQMXLayoutType type = in.Type;
    const int needed = type == qmxFull ? 1 : (type == qmxTopBottom || type == qmxLeftRight) ? 2 : 3;
    if (in.FrameCount < needed)
        type = in.FrameCount == 1 ? qmxFull : qmxTopBottom;

    switch (type) {
    case qmxFull:
        f[0] = bounds(10, 0, W - 20, CH);
        break;
    case qmxTopBottom: {
        const int h = limit(content(0, W - 20), in.MinHeight[1]);
        f[0] = bounds(10, 0, W - 20, h);
        f[1] = bounds(10, h + 10, CW - 20, CH - h - 10);
        break;
    }
    case qmxLeftRight:
        f[0] = bounds(10, 0, w, CH);
        f[1] = bounds(f[0].left() + f[0].width() + 10, 0, w, CH);
        break;
    case qmxSplitTop: {
        const int h = limit(std::max(content(0, w), content(1, w)), in.MinHeight[2]);
        f[0] = bounds(10, 0, w, h);
        f[1] = bounds(w + 20, 0, w, h);
        f[2] = bounds(10, h + 10, CW - 20, CH - h - 10);
        break;
    }
    case qmxSplitLeft: {
        const int h = limit(content(0, w), in.MinHeight[2]);
        f[0] = bounds(10, 0, w, h);
        f[2] = bounds(10, h + 10, w, CH - h - 10);
        f[1] = bounds(w + 20, 0, w, CH);
        break;
    }
    case qmxSplitRight: {
        f[0] = bounds(10, 0, w, CH);
        const int h = limit(content(1, w), in.MinHeight[2]);
        f[1] = bounds(w + 20, 0, w, h);
        f[2] = bounds(w + 20, h + 10, w, CH - h - 10);
        break;
    }
    case qmxSplitBottom: {
        const int h = limit(content(0, W - 20), std::max(in.MinHeight[1], in.MinHeight[2]));
        f[0] = bounds(10, 0, W - 20, h);
        const int fw = in.Frame2Width >= 1 ? in.Frame2Width : (W - 30) / 2;
        f[1] = bounds(10, h + 10, W - 30 - fw, CH - h - 10);
        f[2] = bounds(W - 30 - fw + 20, h + 10, fw, CH - h - 10);
        break;
    }
    }
    return f;
}

std::vector<QRect> SeparatorRects(TQMXLayoutType type, int frameCount, const std::array<QRect, 3> &f, int t)
{
    std::vector<QRect> out;
    auto has = [&](int i) { return i < frameCount && !f[size_t(i)].isNull(); };
    auto add = [&](bool ok, int l, int top, int wdt, int hgt) {
        if (ok)
            out.push_back(bounds(l, top, wdt, hgt));
    };
    const QRect &F0 = f[0], &F1 = f[1], &F2 = f[2];
    switch (type) {
    case qmxFull:
        break;
    case qmxTopBottom:
        add(has(0) && has(1), F1.left(), F1.top() - 5, F1.width(), t);
        break;
    case qmxLeftRight:
        add(has(0) && has(1), F1.left() - 5, F1.top() + 5, t, F1.height() - 10);
        break;
    case qmxSplitTop:
    case qmxSplitLeft:
        add(has(0) && has(1), F1.left() - 5, F1.top() + 5, t, F1.height() - 10);
        add(has(2), F2.left(), F2.top() - 5, F2.width(), t);
        break;
    case qmxSplitRight:
        add(has(0) && has(1), F0.left() + F0.width() + 5, F0.top() + 5, t, F0.height() - 10);
        add(has(2), F2.left() + 5, F2.top() - 5, F2.width() - 10, t);
        break;
    case qmxSplitBottom:
        add(has(0) && has(1), F0.left(), F0.top() + F0.height() + 5, F0.width(), t);
        add(has(2), F2.left() - 5, F2.top(), t, F2.height());
        break;
    }
    return out;
}

// ---- manager ----

TQMXLayoutManager::TQMXLayoutManager(TQMXElement *owner) : TQMXElement(owner) {}
TQMXLayoutManager::~TQMXLayoutManager()
{
    for (TQMXFrame *frame : shownFrames())
        if (frame->Panel)
            frame->Panel->deleteLater();
}

void TQMXLayoutManager::ReadXml(const xml::XmlElement &element)
{
    LayoutType = TQMXLayoutType(AttrToEnum(element.attribute("type"), LayoutTypeWords(), qmxTopBottom));
    for (const xml::XmlElement &child : element.childElements()) {
        if (!child.hasTag("frame"))
            continue;
        auto frame = std::make_unique<TQMXFrame>(this);
        frame->ReadXml(child);
        if (TQMXProblem *problem = GetProblem(); problem && !frame->WindowName.isEmpty()) {
            // Windows are read before the layout; one missing is reported.
            if (!dynamic_cast<TQMXWindow *>(problem->FindElement(frame->WindowName)))
                AddWarning(QStringLiteral("Window <%1> referenced in layout section does not exist.").arg(frame->WindowName));
        }
        m_frames.push_back(std::move(frame));
    }
}

void TQMXLayoutManager::WriteXml(xml::XmlElement &element)
{
    element.setAttribute("type", LayoutTypeWords().at(int(LayoutType)));
    for (const auto &frame : m_frames) {
        xml::XmlElement e = element.appendElement(QStringLiteral("frame"));
        frame->WriteXml(e);
    }
}

void TQMXLayoutManager::Clear()
{
    for (TQMXFrame *frame : shownFrames())
        if (frame->Panel)
            frame->Panel->ClearContent();
}

TQMXFrame *TQMXLayoutManager::GetFrame(int index) const
{
    return index >= 0 && size_t(index) < m_frames.size() ? m_frames[size_t(index)].get() : nullptr;
}

TQMXFrame *TQMXLayoutManager::AddFrame(const QString &windowName)
{
    auto frame = std::make_unique<TQMXFrame>(this);
    frame->WindowName = windowName;
    m_frames.push_back(std::move(frame));
    m_implicit.clear();
    return m_frames.back().get();
}

std::vector<TQMXFrame *> TQMXLayoutManager::shownFrames() const
{
    std::vector<TQMXFrame *> out;
    for (const auto &f : m_frames.empty() ? m_implicit : m_frames)
        out.push_back(f.get());
    return out;
}

TQMXFramePanel *TQMXLayoutManager::GetFramePanel(int index) const
{
    const std::vector<TQMXFrame *> frames = shownFrames();
    return index >= 0 && size_t(index) < frames.size() ? frames[size_t(index)]->Panel.data() : nullptr;
}

int TQMXLayoutManager::MinFrameHeight(int index) const
{
    const std::vector<TQMXFrame *> frames = shownFrames();
    const int lines = index >= 0 && size_t(index) < frames.size() && frames[size_t(index)]->MinLines != 0
                          ? frames[size_t(index)]->MinLines
                          : 6;
    return lines * LineHeight - 2;
}

void TQMXLayoutManager::measure()
{
    TQMXProblem *problem = GetProblem();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    if (problem && problem->Styles() && !problem->Styles()->textStyles.empty())
        font = problem->Styles()->textStyles.front().font(96);
    const QFontMetrics fm(font);
    CharWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('x')));
    LineHeight = std::max(1, fm.height());
}

void TQMXLayoutManager::Build(QWidget *pagePanel)
{
    TQMXProblem *problem = GetProblem();
    m_page = pagePanel;
    m_lastSize = QSize();
    // Old panels may be inside one of their own handlers (a link click that
    // shows the problem again): hidden now, freed by the event loop.
    for (TQMXFrame *frame : shownFrames())
        if (TQMXFramePanel *old = frame->Panel) {
            old->hide();
            old->deleteLater();
            frame->Panel = nullptr;
        }
    if (m_frames.empty()) {
        // A layout without frames: each window (at most three) gets one.
        m_implicit.clear();
        if (TQMXWindowManager *windows = problem ? problem->GetWindowManager() : nullptr)
            for (int i = 0; i < windows->GetWindowCount() && i < 3; ++i) {
                auto frame = std::make_unique<TQMXFrame>(this);
                frame->WindowName = windows->GetWindow(i)->Name();
                frame->SetWindow(windows->GetWindow(i));
                m_implicit.push_back(std::move(frame));
            }
    }
    if (!pagePanel)
        return;
    const QColor bevel = problem ? toColor(problem->DisplaySettings.FrameBevelColor) : QColor(192, 192, 192);
    for (TQMXFrame *frame : shownFrames()) {
        auto *panel = new TQMXFramePanel(pagePanel);
        panel->setObjectName(QStringLiteral("FramePanel_") + frame->WindowName);
        panel->AttachProblem(problem);
        panel->setPalette(pagePanel->palette());
        panel->BorderColor = bevel;
        panel->BorderWidth = problem && problem->DisplaySettings.SeparatedFrames ? 0 : 1;
        QObject::connect(panel, &TQMXFramePanel::contentResized, pagePanel, [this]() {
            if (m_page)
                Arrange(m_page);
        });
        panel->show();
        frame->Panel = panel;
    }
    for (QObject *child : pagePanel->children())
        if (child->property("qmxTag").toInt() == kSeparatorTag) {
            child->setProperty("qmxTag", 0);
            if (auto *w = qobject_cast<QWidget *>(child))
                w->hide();
            child->deleteLater();
        }
    if (problem && problem->DisplaySettings.SeparatedFrames && LayoutType != qmxFull) {
        const int count = LayoutType == qmxTopBottom || LayoutType == qmxLeftRight ? 1 : 2;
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
    Arrange(pagePanel);
}

void TQMXLayoutManager::Arrange(QWidget *pagePanel)
{
    if (!pagePanel)
        return;
    measure();
    const std::vector<TQMXFrame *> frames = shownFrames();
    if (frames.empty() || !frames[0]->Panel)
        return;
    if (pagePanel->size() != m_lastSize) {
        for (TQMXFrame *frame : frames)
            if (frame->Panel)
                frame->Panel->HideScrollBar();
        m_lastSize = pagePanel->size();
    }
    TQMXArrangeInput in;
    in.Type = LayoutType;
    in.W = pagePanel->width();
    in.CW = pagePanel->contentsRect().width();
    in.CH = pagePanel->contentsRect().height();
    in.FrameCount = std::min<int>(3, int(frames.size()));
    for (int i = 0; i < 3; ++i)
        in.MinHeight[size_t(i)] = MinFrameHeight(i);
    in.Frame2Width = frames.size() > 2 ? frames[2]->Width : 0;
    in.ContentHeight = [&frames](int index, int width) {
        TQMXFramePanel *panel = size_t(index) < frames.size() ? frames[size_t(index)]->Panel.data() : nullptr;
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
        TQMXFramePanel *panel = frames[i]->Panel;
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
    placeSeparators(pagePanel, bounds, in.FrameCount);
}

void TQMXLayoutManager::placeSeparators(QWidget *page, const std::array<QRect, 3> &bounds, int frameCount)
{
    TQMXProblem *problem = GetProblem();
    if (!problem || !problem->DisplaySettings.SeparatedFrames || LayoutType == qmxFull)
        return;
    QList<QWidget *> shapes;
    for (QObject *child : page->children())
        if (child->property("qmxTag").toInt() == kSeparatorTag)
            if (auto *w = qobject_cast<QWidget *>(child))
                shapes << w;
    TQMXLayoutType type = LayoutType;
    const int needed = type == qmxTopBottom || type == qmxLeftRight ? 2 : 3;
    if (frameCount < needed)
        type = frameCount == 1 ? qmxFull : qmxTopBottom;
    const std::vector<QRect> rects =
        SeparatorRects(type, frameCount, bounds, problem->DisplaySettings.PanelSeparatorWidth + 1);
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

void TQMXLayoutManager::RefreshScrollBars()
{
    for (TQMXFrame *frame : shownFrames())
        if (frame->Panel)
            frame->Panel->UpdateScrollBar(true);
}

void TQMXLayoutManager::HighlightFocus(QWidget *control)
{
    TQMXProblem *problem = GetProblem();
    if (!problem || problem->DisplaySettings.SeparatedFrames)
        return;
    for (TQMXFrame *frame : shownFrames()) {
        TQMXFramePanel *panel = frame->Panel;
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

int TQMXLayoutManager::FrameIndexOfWindow(TQMXWindow *window) const
{
    if (!window)
        return -1;
    const std::vector<TQMXFrame *> frames = shownFrames();
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i]->Window() == window)
            return int(i);
    return -1;
}

TQMXFramePanel *TQMXLayoutManager::FindFramePanel(TQMXWindow *window) const
{
    return GetFramePanel(FrameIndexOfWindow(window));
}

int TQMXLayoutManager::GetWindowTextWidth(const QString &windowName) const
{
    const std::vector<TQMXFrame *> frames = shownFrames();
    int index = -1;
    for (size_t i = 0; i < frames.size() && index < 0; ++i)
        if (frames[i]->WindowName.compare(windowName, Qt::CaseInsensitive) == 0)
            index = int(i);
    if (index < 0)
        return 0;
    const int count = int(frames.size());
    switch (LayoutType) {
    case qmxFull:
        return index == 0 ? 745 : 0;
    case qmxTopBottom:
        return count >= 2 && index < 2 ? 745 : 0;
    case qmxLeftRight:
        return count >= 2 && index < 2 ? 367 : 0;
    case qmxSplitTop:
        return count < 3 || index > 2 ? 0 : (index == 2 ? 745 : 367);
    case qmxSplitLeft:
    case qmxSplitRight:
        return count < 3 || index > 2 ? 0 : 367;
    case qmxSplitBottom: {
        if (count < 3 || index > 2)
            return 0;
        if (index == 0)
            return 745;
        const int w2 = frames[2]->Width;
        if (w2 == 0)
            return 367;
        return index == 1 ? 735 - w2 : w2;
    }
    }
    return 0;
}

#include "problem/QMXLayoutManager.h"

#include "platform/richview/RVStyle.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"

#include <QFontMetrics>

namespace {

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
    for (TQMXFrame *frame : ShownFrames())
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
    if (IQMXFrameViews *views = Views())
        views->ClearFrames();
}

void TQMXLayoutManager::AttachViews(IQMXFrameViews *views, QObject *guard)
{
    m_views = views;
    m_viewsGuard = views ? guard : nullptr;
}

int TQMXLayoutManager::FrameViewWidth(int frame) const
{
    IQMXFrameViews *views = Views();
    return views ? views->FrameViewWidth(frame) : 0;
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

std::vector<TQMXFrame *> TQMXLayoutManager::ShownFrames() const
{
    std::vector<TQMXFrame *> out;
    for (const auto &f : m_frames.empty() ? m_implicit : m_frames)
        out.push_back(f.get());
    return out;
}

int TQMXLayoutManager::MinFrameHeight(int index) const
{
    const std::vector<TQMXFrame *> frames = ShownFrames();
    const int lines = index >= 0 && size_t(index) < frames.size() && frames[size_t(index)]->MinLines != 0
                          ? frames[size_t(index)]->MinLines
                          : 6;
    return lines * LineHeight - 2;
}

void MeasureProblemFont(const TQMXProblem *problem, int &charWidth, int &lineHeight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    if (problem && problem->Styles() && !problem->Styles()->textStyles.empty())
        font = problem->Styles()->textStyles.front().font(96);
    const QFontMetrics fm(font);
    charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('x')));
    lineHeight = std::max(1, fm.height());
}

void TQMXLayoutManager::Measure() { MeasureProblemFont(GetProblem(), CharWidth, LineHeight); }

void TQMXLayoutManager::PrepareShownFrames()
{
    if (!m_frames.empty())
        return;
    m_implicit.clear();
    TQMXProblem *problem = GetProblem();
    if (TQMXWindowManager *windows = problem ? problem->GetWindowManager() : nullptr)
        for (int i = 0; i < windows->GetWindowCount() && i < 3; ++i) {
            auto frame = std::make_unique<TQMXFrame>(this);
            frame->WindowName = windows->GetWindow(i)->Name();
            frame->SetWindow(windows->GetWindow(i));
            m_implicit.push_back(std::move(frame));
        }
}

int TQMXLayoutManager::FrameIndexOfWindow(TQMXWindow *window) const
{
    if (!window)
        return -1;
    const std::vector<TQMXFrame *> frames = ShownFrames();
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i]->Window() == window)
            return int(i);
    return -1;
}

int TQMXLayoutManager::GetWindowTextWidth(const QString &windowName) const
{
    const std::vector<TQMXFrame *> frames = ShownFrames();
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

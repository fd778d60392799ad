#include "answers/QMXRichViewPanel.h"

#include "platform/richview/RichView.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStepContent.h"

#include <QResizeEvent>
#include <cmath>

bool HasPercentControls(rv::RichView *view)
{
    if (!view)
        return false;
    bool found = false;
    rv::forEachControl(view->data(), [&found](rv::ControlItem &item, const rv::ItemLocation &) {
        found = item.percentWidth > 0;
        return !found;
    });
    return found;
}

TQMXRichViewPanel::TQMXRichViewPanel(TQMXProblem *problem, QWidget *parent)
    : QFrame(parent), m_problem(problem), m_view(new rv::RichView(this))
{
    setFrameShape(QFrame::NoFrame);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setProperty(kRichTextViewProperty, true);
    if (problem && problem->Styles())
        m_view->setStyles(std::make_shared<rv::StyleSheet>(*problem->Styles()));
    rv::DocumentOptions &o = m_view->document().options;
    o.vScrollVisible = false;
    o.hScrollVisible = false;
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setGeometry(rect());
}

void TQMXRichViewPanel::SetText(const QString &xml)
{
    m_view->clear();
    m_text = xml;
    if (m_problem)
        TQMXStepContent::LoadRichTextXml(*m_problem, m_view, xml);
    else
        m_view->format();
    if (m_autoSize)
        AdjustToText();
}

void TQMXRichViewPanel::SetWordWrap(bool wrap)
{
    if (m_wrap == wrap)
        return;
    m_wrap = wrap;
    if (m_autoSize)
        AdjustToText();
}

void TQMXRichViewPanel::SetAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        AdjustToText();
}

void TQMXRichViewPanel::applyWrap()
{
    for (rv::ParaStyle &p : m_view->styles().paraStyles)
        p.noWrap = !m_wrap;
}

void TQMXRichViewPanel::AdjustToText()
{
    applyWrap();
    const rv::DocumentOptions &o = m_view->document().options;
    const int bevel = frameWidth();
    int w = width();
    if (!m_wrap) {
        const rv::WidthRange range = rv::Layout::widths(m_view->data(), m_view->styles());
        w = int(std::ceil(range.max)) + o.leftMargin + o.rightMargin + 2 * bevel + 8;
    }
    const qreal textWidth = std::max(0, w - 2 * bevel - o.leftMargin - o.rightMargin);
    const int docHeight =
        int(std::ceil(rv::Layout::heightForWidth(m_view->data(), m_view->styles(), textWidth))) + o.topMargin + o.bottomMargin;
    const int h = std::max(1, docHeight + 2 * bevel - 3);
    if (size() != QSize(w, h))
        resize(w, h);
    else
        m_view->format();
}

void TQMXRichViewPanel::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    m_view->setGeometry(contentsRect());
}

bool TQMXRichViewPanel::HasPercentControls() { return ::HasPercentControls(m_view); }

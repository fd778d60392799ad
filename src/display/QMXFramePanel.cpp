#include "display/QMXFramePanel.h"

#include "platform/richview/RichView.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStepContent.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>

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
    // Content that grows after the frame was arranged (an answer field the
    // student types a tall equation into) must still get its scroll bar, or
    // what lies below the frame's bottom cannot be reached. Queued: the view
    // is still finishing its format when it says so.
    connect(m_view, &rv::RichView::formatDone, this, [this] { UpdateScrollBar(true); }, Qt::QueuedConnection);
}

TQMXFramePanel::~TQMXFramePanel() = default;

void TQMXFramePanel::AttachProblem(TQMXProblem *problem)
{
    m_problem = problem;
    if (problem && problem->Styles())
        m_view->setStyles(std::make_shared<rv::StyleSheet>(*problem->Styles()));
    connect(m_view, &rv::RichView::linkClicked, this, [this](const QString &hint, const QString &text) {
        if (m_problem)
            m_problem->Hooks.DoLinkClicked(hint, text);
    });
}

int TQMXFramePanel::AppendContent(const QString &richTextXml, int lineMode)
{
    if (!m_problem)
        return m_view->itemCount();
    const int start = TQMXStepContent::AppendStepContent(*m_problem, m_view, richTextXml, true, lineMode);
    LastContentStart = start;
    // While a problem is displayed whole the reading start stays at the top
    // of the frame; a step shown later is what the student reads next.
    if (!m_problem->Displaying) {
        m_view->setReadingStart(start);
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

int TQMXFramePanel::ScrollTop() const { return m_view->verticalScrollBar()->value(); }

int TQMXFramePanel::ReadingTop() const
{
    if (m_view->isStale())
        return -1;
    return int(rv::itemTop(m_view->formatted(), m_view->readingStart()));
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


/*
 * Shows a graph in a dialog on which a point marker can be plotted and then accepted or cancelled.
 * The constructor builds the window in one of two looks, with the status strip and Cancel button
 * hidden; SetHasMarker(true) reveals both and installs the marker and graph callbacks. From then
 * on marker moves feed the coordinate read-out, while a mouse press or Enter turns the tracking
 * marker into a plotted one. The marker's style and focus decide the prompt, and new prompt or
 * read-out text refits the height of the strip.
 */
#include "graphing/xy/FormXYGrapher.h"

#include "equation/KXEqLabel.h"
#include "graph/KXXYGraph.h"
#include "graphing/xy/GrapherFrame.h"
#include "utils/KXStrUtils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kFormColor(255, 248, 217);
const QColor kButtonColor(255, 255, 217);
const QColor kNumberLineFormColor(120, 147, 195);
const QColor kNumberLineStatusText(154, 154, 154);

// The picture frame round the number line: a raised, rounded border in the
// margins of its layout, light at the top and left, shaded at the bottom and
// right, with a soft shadow under the white panel.
class TPictureFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The layout's margins are the only space the frame has to paint in, so removing them from
        // the widget's rectangle gives the area of the panel inside. Without a layout the margins
        // are zero.
        const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
        const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(m));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The border reaches 6 pixels out from the panel and the shadow 3 further to the right and
        // down. That makes 9, exactly the right margin buildGraphPanel sets, so a smaller margin
        // would cut the shadow off.
        const QRectF outerRect = inner.adjusted(-6, -6, 6, 6);
        // The shadow, then the raised border.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 40, 70));
        p.drawRoundedRect(outerRect.translated(3, 3), 7, 7);
        QLinearGradient face(outerRect.topLeft(), outerRect.bottomRight());
        face.setColorAt(0, QColor(236, 241, 250));
        face.setColorAt(1, QColor(72, 92, 132));
        p.setBrush(face);
        p.drawRoundedRect(outerRect, 7, 7);
        // The sunken edge round the panel.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(60, 74, 110), 1));
        // The half-pixel offsets keep the thin line sharp under antialiasing: with a left margin
        // of 11 the edge lies at 9.5, and the one-pixel pen fills 9 to 10 exactly.
        p.drawRect(inner.adjusted(-1.5, -1.5, 0.5, 0.5));
    }
};

QWidget *panel(QWidget *parent, const QColor &color)
{
    auto *w = new QWidget(parent);
    // A plain child widget doesn't paint its palette's window colour unless background filling is
    // on.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    return w;
}

} // namespace

TFrmXYGrapher::TFrmXYGrapher(QWidget *parent, TKXCustomGraph *graph) : TFrmXYGrapher(parent, graph, TLook::XYGraph) {}

// A null graph is replaced by a new TKXXYGraph. Either way the graph is reparented into the panel,
// so the dialog's widget tree deletes it and the caller must not.
TFrmXYGrapher::TFrmXYGrapher(QWidget *parent, TKXCustomGraph *graph, TLook look) : QDialog(parent), m_look(look)
{
    const bool numberLine = look == TLook::NumberLine;
    setObjectName(numberLine ? QStringLiteral("NumberLineGrapher") : QStringLiteral("XYGrapher"));
    setWindowFlag(Qt::WindowStaysOnTopHint, !numberLine);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, numberLine ? kNumberLineFormColor : kFormColor);
    setPalette(pal);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The white graph panel: the graph over the status strip.
    QWidget *pnlGraph = buildGraphPanel(outer);
    // The cast is unchecked: whichever panel buildGraphPanel returns must already carry a vertical
    // box layout.
    auto *graphLayout = static_cast<QVBoxLayout *>(pnlGraph->layout());
    if (!graph)
        graph = new TKXXYGraph();
    m_graph = graph;
    graph->setParent(pnlGraph);
    graph->setObjectName(QStringLiteral("graph"));
    graph->Model()->SetColor(Colors::clWhite);
    // The graph must be able to take keyboard focus, since Enter reaches GraphKeyDown through it.
    graph->setFocusPolicy(Qt::StrongFocus);
    graphLayout->addWidget(graph, 1);

    m_pnlStatus = panel(pnlGraph, Qt::white);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    if (numberLine) {
        QPalette spal = m_pnlStatus->palette();
        spal.setColor(QPalette::WindowText, kNumberLineStatusText);
        m_pnlStatus->setPalette(spal);
    }
    m_pnlStatus->setMinimumHeight(14);
    auto *statusLayout = new QHBoxLayout(m_pnlStatus);
    statusLayout->setContentsMargins(0, 0, 2, 0);
    m_lblPrompt = new QLabel(QStringLiteral(" This is a prompt"), m_pnlStatus);
    m_lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    // The prompt takes what the read-out leaves and wraps onto a second line
    // rather than squeezing the read-out.
    m_lblPrompt->setWordWrap(true);
    // Ignoring the label's width hint keeps a long prompt from widening the dialog; the stretch
    // factor then hands it the leftover width.
    m_lblPrompt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusLayout->addWidget(m_lblPrompt, 1);
    m_lblPos = new TKXEqLabel(m_pnlStatus);
    m_lblPos->setObjectName(QStringLiteral("lblPos"));
    TKXEqNumberSettings numbers;
    numbers.AllowCommaNumbers = true;
    numbers.InterpretFunctions = false;
    m_lblPos->ApplyNumberSettings(numbers);
    m_lblPos->SetAutoSize(true);
    m_lblPos->SetTransparent(numberLine);
    m_lblPos->SetText(numberLine ? QStringLiteral("(0) ") : QStringLiteral("(0,0)"));
    m_lblPos->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    statusLayout->addWidget(m_lblPos, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Both labels and the strip's layout must exist by now, because fitStatus measures all of
    // them.
    fitStatus();
    graphLayout->addWidget(m_pnlStatus);

    // The buttons, centred together at the bottom.
    auto *pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(37);
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_btnOK = new QPushButton(QStringLiteral("OK"), pnlButtons);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setFixedSize(numberLine ? 92 : 79, 25);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setFixedSize(92, 25);
    for (QPushButton *b : {m_btnOK, m_btnCancel}) {
        QPalette bpal = b->palette();
        bpal.setColor(QPalette::Button, kButtonColor);
        b->setPalette(bpal);
        // Keeps QDialog from making either button the default one on its own, which would let
        // Enter press it.
        b->setAutoDefault(false);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);
    outer->addWidget(pnlButtons);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The strip and Cancel stay hidden until SetHasMarker(true), so a form without a marker offers
    // just OK.
    m_pnlStatus->hide();
    m_btnCancel->hide();
    resize(450, 430);
}

QWidget *TFrmXYGrapher::buildGraphPanel(QBoxLayout *outer)
{
    if (m_look == TLook::XYGraph) {
        // Margins of 11 at the left, top and right; a grey line round the graph.
        auto *margins = new QVBoxLayout();
        margins->setContentsMargins(11, 11, 11, 0);
        QFrame *pnlGraph = MakeGraphPanel(this);
        margins->addWidget(pnlGraph, 1);
        outer->addLayout(margins, 1);
        return pnlGraph;
    }
    // The number line's graph sits in a picture frame drawn in margins of
    // 11 (left), 16 (top and bottom) and 9 (right).
    auto *frame = new TPictureFrame(this);
    frame->setObjectName(QStringLiteral("pnlFrame"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(11, 16, 9, 16);
    auto *pnlGraph = panel(frame, Qt::white);
    pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
    pnlGraph->setMinimumSize(316, 150);
    auto *graphLayout = new QVBoxLayout(pnlGraph);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphLayout->setSpacing(0);
    frameLayout->addWidget(pnlGraph, 1);
    outer->addWidget(frame, 1);
    return pnlGraph;
}

TFrmXYGrapher::~TFrmXYGrapher() = default;

// Setting the present state again does nothing, so a second marker is never stacked on the first.
void TFrmXYGrapher::SetHasMarker(bool value)
{
    if (value == HasMarker() || !m_graph)
        return;
    TKXCustomGraph *graph = m_graph.data();
    if (value) {
        auto *marker = new TQMXXYPointCursor(graph);
        m_marker = marker;
        marker->SetStyle(pcTracking);
        // The callbacks hold a guarded pointer, not a bare this, so a call arriving after the form
        // is destroyed does nothing.
        QPointer<TFrmXYGrapher> self(this);
        marker->OnMoved = [self](TKXGraphBlob *, double &x, double &y, TKXGraphBlobState) {
            if (self)
                self->MarkerMoved(x, y);
        };
        marker->SetVisible(true);
        marker->OnFocusGained = marker->OnFocusLost = [self](TKXGraphBlob *) {
            if (self)
                self->UpdatePrompt();
        };
        graph->OnKeyDown = [self](TKXCustomGraph *, int &key, Qt::KeyboardModifiers) {
            if (self)
                self->GraphKeyDown(key);
        };
        graph->OnMouseDown = [self](TKXCustomGraph *, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
            if (self)
                self->BlobMouseDown();
        };
        graph->OnGraphClick = [self](TKXCustomGraph *, double x, double y) {
            if (self)
                self->GraphClickAt(x, y);
        };
    } else {
        // The marker's own callbacks go with it, but these three handlers belong to the graph and
        // have to be cleared one by one.
        delete m_marker.data();
        graph->OnKeyDown = nullptr;
        graph->OnMouseDown = nullptr;
        graph->OnGraphClick = nullptr;
    }
    m_pnlStatus->setVisible(value);
    m_btnCancel->setVisible(value);
}

void TFrmXYGrapher::SetShowPosition(bool value) { m_lblPos->setVisible(value); }

// Tests the label's own hidden flag, because isVisible would also be false whenever the strip or
// the dialog is not showing.
bool TFrmXYGrapher::ShowsPosition() const { return !m_lblPos->isHidden(); }

void TFrmXYGrapher::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Focus goes to the graph so that keys work at once, and the prompt is refreshed afterwards
    // since its text depends on the marker's focus.
    if (m_graph)
        m_graph->setFocus(Qt::OtherFocusReason);
    UpdatePrompt();
}

// Only the first press while tracking has an effect here: it fixes the marker as plotted and
// unfocused, which makes the prompt ask for a click on the point. Later presses return at once.
void TFrmXYGrapher::BlobMouseDown()
{
    if (!m_marker || m_marker->GetStyle() != pcTracking)
        return;
    m_marker->SetStyle(pcPlotted);
    m_marker->SetFocused(false);
    UpdatePrompt();
}

void TFrmXYGrapher::GraphClickAt(double x, double y)
{
    if (m_marker)
        m_marker->MoveTo(gbMouseTrack, x, y);
}

// Enter works in two stages: while tracking it plots the point, and once plotted it accepts the
// dialog. Handled keys are set to 0 through the reference, so the graph gets back 0 in their
// place; Delete is swallowed this way with no other effect.
void TFrmXYGrapher::GraphKeyDown(int &key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        if (!m_marker)
            return;
        if (m_marker->GetStyle() == pcTracking) {
            m_marker->SetStyle(pcPlotted);
            m_marker->SetFocused(false);
            UpdatePrompt();
        } else {
            accept();
        }
    } else if (key == Qt::Key_Delete) {
        key = 0;
    }
}

QString TFrmXYGrapher::FormatCoordinate(double value) const
{
    return FormatNumberByMask(Format.isEmpty() ? QStringLiteral("##0.##") : Format, currDollar, value);
}

void TFrmXYGrapher::MarkerMoved(double x, double y)
{
    // A hidden read-out is neither formatted nor measured.
    if (m_lblPos->isHidden())
        return;
    try {
        m_lblPos->SetText(QLatin1Char('(') + FormatCoordinate(x) + QLatin1Char(',') + FormatCoordinate(y) +
                          QStringLiteral(") "));
        // The new text may be wider or narrower, so the strip is fitted after it is set; if
        // SetText throws, the old fit stays along with the old text.
        fitStatus();
    } catch (const std::exception &) {
        // A position the label cannot read leaves the last one shown.
    }
}

void TFrmXYGrapher::fitStatus()
{
    // The read-out always gets its whole width; the status line is as tall
    // as the read-out, whose equation (parentheses, digits below the
    // baseline) is taller than one line of prompt, or as the prompt wrapped
    // into the width the read-out leaves.
    const QSize pos = m_lblPos->sizeHint();
    m_lblPos->setFixedSize(pos);
    const QLayout *status = m_pnlStatus->layout();
    // What is left for the prompt: a strip 400 wide with a read-out of 60, a right margin of 2 and
    // spacing of 6 leaves 332. The left margin is 0 and so is not subtracted, and negative spacing
    // counts as 0.
    const int promptWidth =
        m_pnlStatus->width() - pos.width() - status->contentsMargins().right() - std::max(0, status->spacing());
    const int promptHeight = promptWidth > 0 ? m_lblPrompt->heightForWidth(promptWidth) : 0;
    // The tallest of three wins: with a read-out 22 high and a prompt wrapped to 32 the strip
    // becomes 32. It never drops below 14, even when no width is left and the prompt counts as 0.
    m_pnlStatus->setFixedHeight(std::max({14, pos.height(), promptHeight}));
}

void TFrmXYGrapher::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // A new width can wrap the prompt differently, so the height is worked out again.
    fitStatus();
}

void TFrmXYGrapher::UpdatePrompt()
{
    if (!m_marker)
        return;
    // The destructor runs fitStatus on leaving the function, after setText, so the fit measures
    // the new prompt. Being declared below the early return, it does nothing when there is no
    // marker.
    struct Refit {
        TFrmXYGrapher *form;
        ~Refit() { form->fitStatus(); }
    } refit{this};
    QString text;
    // Tracking is tested first, so focus matters only once the point is plotted.
    if (m_marker->GetStyle() == pcTracking)
        text = QStringLiteral("Click on the graph to plot a point.");
    else if (m_marker->GetFocused())
        text = QStringLiteral("Click on the graph or use the arrow keys to plot a point.");
    else
        text = QStringLiteral("Click on the point to select it.");
    m_lblPrompt->setText(QLatin1Char(' ') + text);
}

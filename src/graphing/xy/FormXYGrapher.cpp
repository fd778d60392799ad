#include "graphing/xy/FormXYGrapher.h"

#include "equation/KXEqLabel.h"
#include "graph/KXXYGraph.h"
#include "graphing/xy/GrapherFrame.h"
#include "utils/KXStrUtils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kFormColor(255, 248, 217);
const QColor kButtonColor(255, 255, 217);

QWidget *panel(QWidget *parent, const QColor &color)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    return w;
}

} // namespace

TFrmXYGrapher::TFrmXYGrapher(QWidget *parent, TKXCustomGraph *graph) : QDialog(parent)
{
    setObjectName(QStringLiteral("XYGrapher"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormColor);
    setPalette(pal);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(11, 11, 11, 0);
    outer->setSpacing(0);

    // The white graph panel with its grey frame: the graph over the status strip.
    QFrame *pnlGraph = MakeGraphPanel(this);
    auto *graphLayout = static_cast<QVBoxLayout *>(pnlGraph->layout());
    if (!graph)
        graph = new TKXXYGraph();
    m_graph = graph;
    graph->setParent(pnlGraph);
    graph->setObjectName(QStringLiteral("graph"));
    graph->SetColor(Colors::clWhite);
    graph->setFocusPolicy(Qt::StrongFocus);
    graphLayout->addWidget(graph, 1);

    m_pnlStatus = panel(pnlGraph, Qt::white);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    m_pnlStatus->setMinimumHeight(14);
    auto *statusLayout = new QHBoxLayout(m_pnlStatus);
    statusLayout->setContentsMargins(0, 0, 2, 0);
    m_lblPrompt = new QLabel(QStringLiteral(" This is a prompt"), m_pnlStatus);
    m_lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    statusLayout->addWidget(m_lblPrompt, 1);
    m_lblPos = new TKXEqLabel(m_pnlStatus);
    m_lblPos->setObjectName(QStringLiteral("lblPos"));
    TKXEqNumberSettings numbers;
    numbers.AllowCommaNumbers = true;
    numbers.InterpretFunctions = false;
    m_lblPos->ApplyNumberSettings(numbers);
    m_lblPos->SetAutoSize(true);
    m_lblPos->SetText(QStringLiteral("(0,0)"));
    statusLayout->addWidget(m_lblPos, 0, Qt::AlignRight | Qt::AlignVCenter);
    fitStatus();
    graphLayout->addWidget(m_pnlStatus);
    outer->addWidget(pnlGraph, 1);

    // The buttons, centred together at the bottom.
    auto *pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(37);
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    m_btnOK = new QPushButton(QStringLiteral("OK"), pnlButtons);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setFixedSize(79, 25);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlButtons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setFixedSize(92, 25);
    for (QPushButton *b : {m_btnOK, m_btnCancel}) {
        QPalette bpal = b->palette();
        bpal.setColor(QPalette::Button, kButtonColor);
        b->setPalette(bpal);
        b->setAutoDefault(false);
    }
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);
    outer->addWidget(pnlButtons);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_pnlStatus->hide();
    m_btnCancel->hide();
    resize(450, 430);
}

TFrmXYGrapher::~TFrmXYGrapher() = default;

void TFrmXYGrapher::SetHasMarker(bool value)
{
    if (value == HasMarker() || !m_graph)
        return;
    TKXCustomGraph *graph = m_graph.data();
    if (value) {
        auto *marker = new TQMXXYPointCursor(graph);
        m_marker = marker;
        marker->SetStyle(pcTracking);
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
        delete m_marker.data();
        graph->OnKeyDown = nullptr;
        graph->OnMouseDown = nullptr;
        graph->OnGraphClick = nullptr;
    }
    m_pnlStatus->setVisible(value);
    m_btnCancel->setVisible(value);
}

void TFrmXYGrapher::SetShowPosition(bool value) { m_lblPos->setVisible(value); }

bool TFrmXYGrapher::ShowsPosition() const { return !m_lblPos->isHidden(); }

void TFrmXYGrapher::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_graph)
        m_graph->setFocus(Qt::OtherFocusReason);
    UpdatePrompt();
}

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
    if (m_lblPos->isHidden())
        return;
    try {
        m_lblPos->SetText(QLatin1Char('(') + FormatCoordinate(x) + QLatin1Char(',') + FormatCoordinate(y) +
                          QStringLiteral(") "));
        fitStatus();
    } catch (const std::exception &) {
        // A position the label cannot read leaves the last one shown.
    }
}

void TFrmXYGrapher::fitStatus()
{
    // The status line is as tall as the position read-out, whose equation
    // (parentheses, digits below the baseline) is taller than the prompt.
    m_pnlStatus->setFixedHeight(std::max(14, m_lblPos->sizeHint().height()));
}

void TFrmXYGrapher::UpdatePrompt()
{
    if (!m_marker)
        return;
    QString text;
    if (m_marker->GetStyle() == pcTracking)
        text = QStringLiteral("Click on the graph to plot a point.");
    else if (m_marker->GetFocused())
        text = QStringLiteral("Click on the graph or use the arrow keys to plot a point.");
    else
        text = QStringLiteral("Click on the point to select it.");
    m_lblPrompt->setText(QLatin1Char(' ') + text);
}

/*
 * Lets the user pick data sets for a graph and plots them as time series or as a scatter diagram.
 * The radio buttons choose the mode, and each change rebuilds the lists in the middle panel from
 * m_entries. Picks go from a list through ListChosen() into m_seriesChoices or m_scatterX and
 * m_scatterY, which outlive the lists and refill them after a rebuild. Plot() copies these picks
 * and the mode into the graph's data graph, and Reconfigure() then brings the control up to date.
 * SetGraph() must bind a graph before there is anything to choose.
 */
#include "graphing/xy/FormDataGrapher.h"

#include "graphing/xy/QMXDataGraph.h"
#include "graphing/xy/GraphToolWindow.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/QMXArray.h"
#include "problem/QMXProblem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmDataGrapher::TfrmDataGrapher(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    QVBoxLayout *outer = graphtool::SetupWindow(this, QStringLiteral("frmDataGrapher"), QStringLiteral("Data Grapher"));

    auto *pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(8, 10, 8, 6);
    m_radTimeSeries2 = new QRadioButton(QStringLiteral("Time Series (1 or 2 plots)"), pnlTop);
    m_radTimeSeries2->setObjectName(QStringLiteral("radTimeSeries2"));
    m_radTimeSeries = new QRadioButton(QStringLiteral("Multiple Time Series"), pnlTop);
    m_radTimeSeries->setObjectName(QStringLiteral("radTimeSeries"));
    m_radScatter = new QRadioButton(QStringLiteral("Scatter Diagram"), pnlTop);
    m_radScatter->setObjectName(QStringLiteral("radScatter"));
    for (QRadioButton *r : {m_radTimeSeries2, m_radTimeSeries, m_radScatter}) {
        top->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change of mode toggles two buttons, one off and one on; acting only on the latter
            // rebuilds the panel once.
            if (on) {
                BuildControls();
                UpdatePlotButton();
            }
        });
    }
    outer->addWidget(pnlTop);

    m_pnlMain = new QWidget(this);
    m_pnlMain->setObjectName(QStringLiteral("pnlMain"));
    m_pnlMain->setFixedWidth(446);
    outer->addWidget(m_pnlMain);

    auto *pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(8, 8, 15, 7);
    m_chbPlotLines = new QCheckBox(QStringLiteral("Plot Lines"), pnlBottom);
    m_chbPlotLines->setObjectName(QStringLiteral("chbPlotLines"));
    m_chbAnimate = new QCheckBox(QStringLiteral("Animate"), pnlBottom);
    m_chbAnimate->setObjectName(QStringLiteral("chbAnimate"));
    m_chbAnimate->setChecked(true);
    // Hidden but checked: Plot() still reads this box, so Animate is passed on as true.
    m_chbAnimate->hide();
    m_btnReset = new QPushButton(QStringLiteral("Reset"), pnlBottom);
    m_btnReset->setObjectName(QStringLiteral("btnReset"));
    m_btnCancel = new QPushButton(QStringLiteral("Close"), pnlBottom);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnPlot = new QPushButton(QStringLiteral("Plot"), pnlBottom);
    m_btnPlot->setObjectName(QStringLiteral("btnPlot"));
    bottom->addWidget(m_chbPlotLines);
    bottom->addWidget(m_chbAnimate);
    bottom->addStretch(1);
    for (QPushButton *b : {m_btnReset, m_btnCancel, m_btnPlot}) {
        b->setMinimumSize(75, 25);
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addWidget(pnlBottom);
    connect(m_btnPlot, &QPushButton::clicked, this, [this] { Plot(); });
    connect(m_btnReset, &QPushButton::clicked, this, [this] { Reset(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QWidget::hide);

    // Must come last: checking the button runs BuildControls() and UpdatePlotButton(), which use
    // the main panel, the Plot Lines box and the Plot button created above.
    m_radTimeSeries2->setChecked(true);
}

TfrmDataGrapher::~TfrmDataGrapher() = default;

// Null both without a graph and for a graph that has no data graph; callers treat the two alike.
TQMXDataGraph *TfrmDataGrapher::DataGraph() const { return m_graph && m_graph->HasDataGraph() ? m_graph->DataGraph() : nullptr; }

bool TfrmDataGrapher::ScatterMode() const { return m_radScatter->isChecked(); }

// Row 0 is "None", so it gives -1, as do a null list and a list with no current row.
int TfrmDataGrapher::ChosenSet(const QComboBox *list)
{
    return list && list->currentIndex() > 0 ? list->currentData().toInt() : -1;
}

void TfrmDataGrapher::SetGraph(TQMXXYGraph *graph, TQMXXYGraphControl *control)
{
    // The lists point at the graph's data sets: they go with the graph.
    graphtool::Bind(this, m_graph, m_control, graph, control, [this] {
        ClearBuilt();
        m_entries.clear();
        hide();
    });

    // Scatter picks start afresh with each graph, while series picks carry over by index.
    m_scatterX = m_scatterY = -1;
    m_entries.clear();
    TQMXDataGraph *data = DataGraph();
    const int sets = data ? data->GetSetCount() : 0;
    // Resizing keeps the existing picks and fills new places with -1. NumberSets 5 with 3 sets
    // gives 3 places; a kept pick of 4 is then out of range and cleared below.
    m_seriesChoices.resize(size_t(data ? std::max(0, std::min(data->NumberSets, sets)) : 0), -1);
    for (int &choice : m_seriesChoices)
        if (choice >= sets)
            choice = -1;
    // Each entry keeps the index of its data set, so a set whose array is
    // missing does not shift the sets chosen after it.
    for (int i = 0; i < sets; ++i) {
        if (TQMXArray *array = data->FindArray(*data->GetSet(i)))
            m_entries.push_back({array->Comments.isEmpty() ? array->Name() : array->Comments, i});
        else
            graph->Log(QStringLiteral("[Warning] Data graph of %1: there is no array <%2>; its data set is not offered.")
                           .arg(graph->Name(), data->GetSet(i)->ArrayName));
    }
    BuildControls();
    UpdatePlotButton();
    PlaceBesideGraph();
}

void TfrmDataGrapher::PlaceBesideGraph() { graphtool::PlaceBeside(this, m_control); }

// ---- building ----

void TfrmDataGrapher::ClearBuilt()
{
    m_lists.clear();
    graphtool::ClearPanel(m_pnlMain);
    // AddList() and both builders cast the panel's layout to QGridLayout without a check, so a new
    // grid has to be in place before they run.
    new QGridLayout(m_pnlMain);
}

void TfrmDataGrapher::BuildControls()
{
    // The 5 has no effect on the lists without a data graph, as BuildSeriesControls() limits the
    // count to the number of sets, then 0.
    if (m_radTimeSeries->isChecked())
        BuildSeriesControls(DataGraph() ? DataGraph()->NumberSets : 5, false);
    else if (m_radScatter->isChecked())
        BuildScatterControls();
    else
        BuildSeriesControls(2, true);
    adjustSize();
}

// Adds one captioned row at y and moves y on to the next row. The tag tells ListChosen() which
// pick the list stands for.
QComboBox *TfrmDataGrapher::AddList(const QString &caption, int tag, int chosenSet, int &y)
{
    auto *grid = static_cast<QGridLayout *>(m_pnlMain->layout());
    auto *label = new QLabel(caption, m_pnlMain);
    auto *list = new QComboBox(m_pnlMain);
    list->addItem(QStringLiteral("None"), -1);
    for (const Entry &entry : m_entries)
        list->addItem(entry.text, entry.set);
    // The extra 1 is the "None" row: 20 entries show 16 rows at a time, 4 entries show 5.
    list->setMaxVisibleItems(std::max(1, std::min(15, int(m_entries.size()))) + 1);
    // Row and set index differ, so the row is looked up by the stored set: with sets 0 and 3
    // offered, set 3 is in row 2. A set that is not offered shows as "None".
    const int at = list->findData(chosenSet);
    list->setCurrentIndex(chosenSet >= 0 && at > 0 ? at : 0);
    list->setProperty("tag", tag);
    grid->addWidget(label, y, 0);
    grid->addWidget(list, y, 1);
    ++y;
    m_lists.push_back(list);
    // The activated signal comes only from the user's choice, so setting the current row above
    // does not write to the stored picks.
    connect(list, &QComboBox::activated, this, [this, list] { ListChosen(list); });
    return list;
}

// Count is an upper limit: with 2 asked for and one set present, one list is built. Both series
// modes read the same m_seriesChoices, so picks survive switching between them.
void TfrmDataGrapher::BuildSeriesControls(int count, bool axisCaptions)
{
    ClearBuilt();
    m_chbPlotLines->hide();
    auto *grid = static_cast<QGridLayout *>(m_pnlMain->layout());
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setColumnMinimumWidth(0, 40);
    grid->setColumnStretch(1, 1);
    const int sets = DataGraph() ? DataGraph()->GetSetCount() : 0;
    const int n = std::min(count, sets);
    int y = 0;
    for (int i = 0; i < n; ++i) {
        const int chosen = size_t(i) < m_seriesChoices.size() ? m_seriesChoices[size_t(i)] : -1;
        QComboBox *list =
            AddList((axisCaptions ? QStringLiteral("Y Axis") : QStringLiteral("Y")) + QString::number(i + 1), i, chosen, y);
        list->setObjectName(QStringLiteral("cbxSeries%1").arg(i));
    }
}

void TfrmDataGrapher::BuildScatterControls()
{
    ClearBuilt();
    m_chbPlotLines->show();
    auto *grid = static_cast<QGridLayout *>(m_pnlMain->layout());
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setColumnMinimumWidth(0, 40);
    grid->setColumnStretch(1, 1);
    int y = 0;
    // Tags 0 and 1 must stay X and Y, since ListChosen() tells the two apart by them.
    AddList(QStringLiteral("X Axis"), 0, m_scatterX, y)->setObjectName(QStringLiteral("cbxScatterX"));
    AddList(QStringLiteral("Y Axis"), 1, m_scatterY, y)->setObjectName(QStringLiteral("cbxScatterY"));
}

void TfrmDataGrapher::ListChosen(QComboBox *list)
{
    const int tag = list->property("tag").toInt();
    const int set = ChosenSet(list);
    if (ScatterMode())
        (tag == 0 ? m_scatterX : m_scatterY) = set;
    else if (tag >= 0 && size_t(tag) < m_seriesChoices.size())
        m_seriesChoices[size_t(tag)] = set;
    UpdatePlotButton();
}

// A scatter diagram needs both axes chosen, a time series at least one list. The count is taken
// from the lists on show, so this has to run after each rebuild as well as after a choice.
void TfrmDataGrapher::UpdatePlotButton()
{
    int chosen = 0;
    for (const QComboBox *list : m_lists)
        chosen += ChosenSet(list) >= 0 ? 1 : 0;
    m_btnPlot->setEnabled(ScatterMode() ? chosen == 2 : chosen >= 1);
}

// ---- plotting ----

void TfrmDataGrapher::Reconfigure()
{
    if (!m_graph || !m_control)
        return;
    m_graph->ConfigureControl(m_control, !m_control->EnlargedView);
    // Paints at once, where update() would only queue the painting.
    m_control->repaint();
}

void TfrmDataGrapher::Plot()
{
    TQMXDataGraph *data = DataGraph();
    if (!data)
        return;
    // Clears the sets of the previous plot first, since the series branches below only add to the
    // selection.
    data->ClearSelection();
    data->Animate = m_chbAnimate->isChecked();
    if (ScatterMode()) {
        data->ScatterLines = m_chbPlotLines->isChecked();
        data->ScatterX = m_scatterX;
        data->ScatterY = m_scatterY;
        data->PlotMode = dpScatter;
    } else if (m_radTimeSeries->isChecked()) {
        // Every chosen set is selected with 0 as second argument, unlike the two-axis mode below.
        for (int set : m_seriesChoices)
            if (set >= 0)
                data->SelectSet(set, 0);
        data->PlotMode = dpSeries;
    } else {
        // Only the first two picks count here, and the list's position is passed along with the
        // set. Picks of -1, 3 and 5 select just set 3, with 1 as second argument.
        for (size_t i = 0; i < std::min<size_t>(2, m_seriesChoices.size()); ++i)
            if (m_seriesChoices[i] >= 0)
                data->SelectSet(m_seriesChoices[i], int(i));
        data->PlotMode = dpTwoAxes;
    }
    Reconfigure();
}

// Empties the plot but leaves the picks and lists of this window alone, so Plot can draw the same
// choice again.
void TfrmDataGrapher::Reset()
{
    TQMXDataGraph *data = DataGraph();
    if (!data)
        return;
    data->ClearSelection();
    data->ScatterX = data->ScatterY = 0;
    data->PlotMode = dpNothing;
    Reconfigure();
}

void TfrmDataGrapher::keyPressEvent(QKeyEvent *event)
{
    // Escape does the same as the Close button: the window is hidden, not destroyed, and its picks
    // remain.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmDataGrapher::RegisterToolWindow() { graphtool::RegisterWindow<TfrmDataGrapher>(QStringLiteral("datagrapher")); }

/*
 * Moves a graph by sliders: the student's slider positions become values of problem variables, and
 * the graph and its linked graphs are redrawn in steps from the old values to the new. SetGraph
 * gathers the plots that have an interaction, and BuildControls turns the selected plot's
 * parameters into m_rows. A changed slider then leads through SliderChange, SliderReleased and
 * AnimateChange to StepAnimation, which runs one RunFrame per timer tick. m_frame is -1 at rest
 * and otherwise the next frame to draw. m_building silences the controls while they are filled.
 * Rows and plots are bare pointers into the graph, so GraphGone must drop them when it ends.
 */
#include "graphing/xy/FormInteractions.h"

#include "graph/KXGraphPart.h"

#include "graphing/xy/GraphToolWindow.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/xy/QMXXYInteraction.h"
#include "graphing/xy/QMXXYPlot.h"
#include "graphing/xy/QMXXYPlotData.h"
#include "platform/core/Exception.h"
#include "platform/ui/UiService.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <utility>
#include <map>

namespace {

const QColor kValueColor(40, 40, 240);
constexpr int kMargin = 10;
constexpr int kSliderWidth = 187;
// More steps than any slider could show one by one.
constexpr int kMaxSteps = 100000;

// The program's own exceptions carry their text as a QString; the text of others is read as UTF-8.
QString errorText(const std::exception &e)
{
    const auto *qe = dynamic_cast<const QbException *>(&e);
    return qe ? qe->message() : QString::fromUtf8(e.what());
}

QLabel *valueLabel(QWidget *parent, const QString &text, bool bold)
{
    auto *label = new QLabel(text, parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kValueColor);
    label->setPalette(pal);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Gives null for a missing graph or problem, for a blank name, and for a name that belongs to an
// object that is not a variable.
TQMXVariable *findVariable(TQMXXYGraph *graph, const QString &name)
{
    if (!graph || !graph->Problem() || name.trimmed().isEmpty())
        return nullptr;
    return qobject_cast<TQMXVariable *>(graph->Problem()->ExprContext()->FindObject(name.trimmed()));
}

// The linked graphs of a graph that exist.
std::vector<TQMXXYGraph *> linkedGraphs(TQMXXYGraph *graph)
{
    // A null graph ends the loop at once and gives an empty list. A link back to the graph itself
    // is left out, since callers handle that graph separately.
    std::vector<TQMXXYGraph *> list;
    for (int i = 0; graph && i < graph->GetGraphLinkCount(); ++i)
        if (TQMXXYGraph *linked = graph->GetLinkedGraph(i); linked && linked != graph)
            list.push_back(linked);
    return list;
}

} // namespace

TfrmInteractions::TfrmInteractions(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    QVBoxLayout *outer = graphtool::SetupWindow(this, QStringLiteral("frmInteractions"), QStringLiteral("Graph Interactions"));

    m_pnlTop = new QWidget(this);
    m_pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *top = new QHBoxLayout(m_pnlTop);
    top->setContentsMargins(6, 8, 12, 5);
    m_lblSelect = new QLabel(QStringLiteral("Select a curve"), m_pnlTop);
    m_lblSelect->setObjectName(QStringLiteral("lblSelect"));
    m_lbxPlots = new QListWidget(m_pnlTop);
    m_lbxPlots->setObjectName(QStringLiteral("lbxPlots"));
    m_lbxPlots->setMinimumWidth(289);
    top->addWidget(m_lblSelect, 0, Qt::AlignTop);
    top->addWidget(m_lbxPlots, 1);
    outer->addWidget(m_pnlTop);
    // Choosing another curve rebuilds the rows; while SetGraph fills the list this is held back.
    connect(m_lbxPlots, &QListWidget::currentRowChanged, this, [this] {
        if (!m_building)
            BuildControls();
    });

    m_pnlMain = new QWidget(this);
    m_pnlMain->setObjectName(QStringLiteral("pnlMain"));
    outer->addWidget(m_pnlMain);

    m_pnlBottom = new QWidget(this);
    m_pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(m_pnlBottom);
    bottom->setContentsMargins(kMargin, 8, 9, 7);
    bottom->addStretch(1);
    m_btnReset = new QPushButton(QStringLiteral("Reset Graph"), m_pnlBottom);
    m_btnReset->setObjectName(QStringLiteral("btnResetGraph"));
    m_btnClose = new QPushButton(QStringLiteral("Close"), m_pnlBottom);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {m_btnReset, m_btnClose}) {
        b->setMinimumSize(89, 25);
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addWidget(m_pnlBottom);
    connect(m_btnReset, &QPushButton::clicked, this, [this] { ResetGraph(); });
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::hide);

    // Sets the pace only. AnimateChange starts the timer after running the first frame itself.
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { StepAnimation(); });
}

TfrmInteractions::~TfrmInteractions()
{
    // Freed with its problem: the graph is left as the last frame drew it.
    m_frame = -1;
    m_timer.stop();
    // Override cursors form a stack for the whole application, so the one set by AnimateChange
    // must be taken off exactly once.
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

// ---- numbers ----

double TfrmInteractions::ValueAt(double min, double max, int position, int maxPosition)
{
    // A slider with a single position stands at its lower end; this also avoids dividing by zero.
    if (maxPosition <= 0)
        return min;
    // From 2 to 10 with 4 steps, position 3 gives 2 + 8 * 3 / 4 = 8. The span is a double, so no
    // whole-number division takes place.
    return min + (max - min) * position / maxPosition;
}

// The reverse of ValueAt, rounded to the nearest position. Equal ends or a value that is not
// finite give 0.
int TfrmInteractions::PositionOf(double min, double max, double value, int maxPosition)
{
    if (maxPosition <= 0 || max == min || !std::isfinite(value))
        return 0;
    // From 2 to 10 with 4 steps, 7.3 gives 2.65 and so position 3; a value of 12 gives 5 and is
    // held at 4 below.
    const double p = std::round(maxPosition * (value - min) / (max - min));
    // Clamped before the cast, because converting a double too large for int is undefined.
    return int(std::clamp(p, 0.0, double(maxPosition)));
}

// Turns the limits into a number of slider steps. From 0 to 1 by 0.3 gives 3.33, so 3 steps of a
// third each: both ends stay reachable and the increment gives way. An increment of nearly zero
// counts as 1.
int TfrmInteractions::StepCount(double min, double max, double increment)
{
    const double steps = std::fabs(increment) < 1e-12 ? std::round(max - min) : std::round((max - min) / increment);
    // Equal or reversed ends give no steps, which leaves a slider with one position.
    if (!std::isfinite(steps) || steps <= 0)
        return 0;
    return int(std::min(steps, double(kMaxSteps)));
}

QString TfrmInteractions::FormatValue(double value, const QString &format) const
{
    TQMXProblem *problem = m_graph ? m_graph->Problem() : nullptr;
    // Without a problem there is no context to format with, so the format is ignored and the plain
    // number is shown.
    return (problem ? problem->ExprContext()->FormatNumber(value, format) : QString::number(value)).trimmed();
}

// The caption is the variable's comment text, expanded by the graph. A variable that is not found
// gives an empty caption, and m_graph is then not touched.
QString TfrmInteractions::VariableCaption(TQMXXYParam *param) const
{
    TQMXVariable *variable = findVariable(m_graph, param->VarName);
    return variable ? m_graph->Expand(variable->Comments) : QString();
}

// ---- binding ----

void TfrmInteractions::SetGraph(TQMXXYGraph *graph, TQMXXYGraphControl *control)
{
    // First of all, so that no tick runs the old rows against the new graph.
    StopAnimation();
    graphtool::Bind(this, m_graph, m_control, graph, control, [this] { GraphGone(); });

    // Filling the list changes its current row; the rows are built once, at the end.
    m_building = true;
    m_plots.clear();
    m_lbxPlots->clear();
    for (int i = 0; graph && i < graph->GetPlotCount(); ++i) {
        TQMXXYPlot *plot = graph->GetPlot(i);
        // m_plots and the list grow together, so a list row is also an index into m_plots.
        if (plot->Interaction() && !plot->Interaction()->IsEmpty()) {
            m_plots.push_back(plot);
            m_lbxPlots->addItem(plot->ExpandedTitle());
        }
    }
    if (!m_plots.empty())
        m_lbxPlots->setCurrentRow(0);
    // 15 pixels for each curve and room for one at least, so an empty list keeps its shape.
    m_lbxPlots->setFixedHeight(15 * std::max<int>(1, int(m_plots.size())) + 2 * m_lbxPlots->frameWidth());
    // A single curve needs no choice: its title takes the place of the prompt. The hidden list
    // keeps row 0, which SelectedPlot still reads.
    if (m_plots.size() == 1) {
        m_lbxPlots->hide();
        m_lblSelect->setText(m_lbxPlots->item(0)->text());
    } else {
        // The curve the student clicked, when the click picked one.
        if (control && control->Model()->GetClickedPlot()) {
            // The clicked plot is found by text: the first line of its hint is compared with the
            // titles in the list.
            const QString first = control->Model()->GetClickedPlot()->Hint.section(QStringLiteral("\r\n"), 0, 0);
            // If no title matches, nothing stays selected and no rows are built. Of equal titles
            // the last one wins.
            m_lbxPlots->setCurrentRow(-1);
            for (int i = 0; i < m_lbxPlots->count(); ++i)
                if (m_lbxPlots->item(i)->text() == first)
                    m_lbxPlots->setCurrentRow(i);
        }
        m_lblSelect->setText(QStringLiteral("Select a curve"));
        m_lbxPlots->show();
    }
    m_building = false;
    BuildControls();
    // After the rows are built, because they decide the size of the window.
    PlaceBesideGraph();
}

TQMXXYPlot *TfrmInteractions::SelectedPlot() const
{
    const int row = m_lbxPlots->currentRow();
    // No selection is row -1 and gives null, which callers take as "nothing to build".
    return row >= 0 && size_t(row) < m_plots.size() ? m_plots[size_t(row)] : nullptr;
}

void TfrmInteractions::PlaceBesideGraph() { graphtool::PlaceBeside(this, m_control); }

// ---- building ----

void TfrmInteractions::ClearBuilt()
{
    // The rows point to widgets in the panel, so they are dropped before the panel is emptied.
    m_rows.clear();
    m_cbxX = m_cbxY = nullptr;
    graphtool::ClearPanel(m_pnlMain);
}

void TfrmInteractions::BuildControls()
{
    // Resets the flag on each way out, early returns included. It always ends at false, so a
    // caller that set the flag itself cannot count on it afterwards.
    struct Building {
        bool &flag;
        explicit Building(bool &f) : flag(f) { flag = true; }
        ~Building() { flag = false; }
    } building(m_building);
    ClearBuilt();
    TQMXXYPlot *plot = SelectedPlot();
    if (!plot || !m_graph)
        return;
    TQMXXYInteraction *interaction = plot->Interaction();
    auto *grid = new QGridLayout(m_pnlMain);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setHorizontalSpacing(kMargin);
    grid->setVerticalSpacing(2);

    // The first column is as wide as the longest caption, and at least 120, so that the sliders of
    // all rows line up.
    const QFontMetrics metrics(font());
    int labelWidth = 120;
    if (interaction->XAxis)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(m_graph->Expand(m_graph->XAxis.Title)));
    if (interaction->YAxis)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(m_graph->Expand(m_graph->YAxis.Title)));
    for (int i = 0; i < interaction->GetParamCount(); ++i)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(VariableCaption(interaction->GetParam(i))));

    // An axis choice takes one grid row and a parameter two. AddRow moves the counter itself,
    // since a parameter without a variable takes none.
    int gridRow = 0;
    if (interaction->XAxis)
        AddAxisChoice(grid, gridRow++, true, labelWidth);
    if (interaction->YAxis)
        AddAxisChoice(grid, gridRow++, false, labelWidth);
    for (int i = 0; i < interaction->GetParamCount(); ++i)
        AddRow(grid, gridRow, interaction->GetParam(i), i, labelWidth);
    adjustSize();
}

void TfrmInteractions::AddAxisChoice(QGridLayout *grid, int row, bool xAxis, int labelWidth)
{
    auto *label = new QLabel(m_graph->Expand(xAxis ? m_graph->XAxis.Title : m_graph->YAxis.Title), m_pnlMain);
    label->setMinimumWidth(labelWidth);
    auto *box = new QComboBox(m_pnlMain);
    box->setObjectName(xAxis ? QStringLiteral("cbxXValues") : QStringLiteral("cbxYValues"));
    box->setFixedWidth(175);
    box->setMaxVisibleItems(15);
    FillAxisValues(box, xAxis);
    // Entry 0 is the prompt and not a value; AxisValueChange ignores it.
    box->setCurrentIndex(0);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1, 1, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(row, box->sizeHint().height() + kMargin);
    (xAxis ? m_cbxX : m_cbxY) = box;
    // Sent for the student's choice alone and not for setCurrentIndex, and also when the same
    // entry is chosen again.
    connect(box, &QComboBox::activated, this, [this, xAxis](int entry) {
        if (xAxis)
            XValueChange(entry);
        else
            YValueChange(entry);
    });
}

void TfrmInteractions::FillAxisValues(QComboBox *box, bool xAxis)
{
    box->addItem(QStringLiteral("Select a value to plot"));
    // Values are offered for data plots; for other plots the list keeps just its prompt.
    auto *plot = dynamic_cast<TQMXXYPlotData *>(SelectedPlot());
    if (!plot || !m_control)
        return;
    std::vector<TKXGraphPt> points;
    try {
        // A non-empty InitialCurve is preferred; the plot is evaluated only when there is none.
        points = plot->InitialCurve().empty() ? plot->EvaluatePoints() : plot->InitialCurve();
    } catch (const std::exception &) {
        return; // a curve that cannot be evaluated offers no values
    }
    // Each entry keeps the number it shows: the tick texts may carry a
    // currency sign and separators that do not read back as a number.
    const TKXGraphAxis *axis = xAxis ? m_control->Model()->AxisX() : m_control->Model()->AxisY();
    // Points that read alike on the axis become one entry, which keeps the first number met: if
    // 1.001 and 1.002 both read "1.0", the entry stands for 1.001.
    std::map<QString, double> byText;
    for (const TKXGraphPt &pt : points) {
        const double v = xAxis ? pt.X : pt.Y;
        if (!std::isfinite(v))
            continue;
        const QString text = axis->FormatValue(v).trimmed();
        if (!text.isEmpty())
            byText.emplace(text, v);
    }
    std::vector<std::pair<double, QString>> entries;
    for (const auto &[text, v] : byText)
        entries.emplace_back(v, text);
    // The map is in order of text, where "10" comes before "9", so the entries are sorted again by
    // number.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[v, text] : entries)
        box->addItem(text, v);
}

// Fills all three values even when it returns false: a limit that fails gets 0, 1 or 1. With a
// minimum of 2 and a failing maximum the ends are 2 and 1, which the swap below turns into 1 to 2.
// Message boxes come only with report, so moving a slider does not repeat them.
bool TfrmInteractions::EvaluateLimits(TQMXXYParam *param, double &min, double &max, double &inc, bool report)
{
    bool ok = true;
    struct Limit {
        TQMXExpression *expression;
        double &value;
        double fallback;
        const char *word;
    } limits[] = {{param->Min.get(), min, 0, "min"}, {param->Max.get(), max, 1, "max"}, {param->Inc.get(), inc, 1, "increment"}};
    for (Limit &limit : limits) {
        // Each limit has its own try, so one bad expression does not stop the others from being
        // evaluated.
        try {
            limit.value = limit.expression->EvaluateDouble();
        } catch (const std::exception &e) {
            limit.value = limit.fallback;
            ok = false;
            if (report)
                Ui::service().messageDlg(QStringLiteral("Error getting %1 value for variable %2\nExpression: %3\r\nError: %4")
                                             .arg(QLatin1String(limit.word), param->VarName, limit.expression->Text(),
                                                  errorText(e)),
                                         MsgKind::Error, mbOK, {}, this);
        }
    }
    if (min > max) {
        // Reversed ends would leave a dead slider: it runs from the smaller
        // end to the larger, and the author reads why.
        if (report && m_graph)
            m_graph->WarnReversedSlider(param->VarName, min, max);
        std::swap(min, max);
    }
    // The direction of the increment does not count: 5 to 0 by -1 runs from 0 to 5 by 1.
    inc = std::fabs(inc);
    return ok;
}

// Builds the slider, captions and value label of one parameter and adds a Row for it. A parameter
// whose variable is not found gets nothing.
void TfrmInteractions::AddRow(QGridLayout *grid, int &gridRow, TQMXXYParam *param, int index, int labelWidth)
{
    TQMXVariable *variable = findVariable(m_graph, param->VarName);
    param->Variable = variable;
    if (!variable)
        return;
    const QString format = variable->GetFormat();
    // Counts the rows built, not the parameters: if the second of three has no variable, the third
    // is row 1 with paramIndex 2.
    const int rowIndex = int(m_rows.size());
    auto *caption = new QLabel(VariableCaption(param), m_pnlMain);
    caption->setMinimumWidth(labelWidth);
    auto *slider = new QSlider(Qt::Horizontal, m_pnlMain);
    slider->setObjectName(QStringLiteral("sldParam%1").arg(rowIndex));
    slider->setFixedSize(kSliderWidth, 20);
    // A click on the track or a page key moves one increment, not Qt's usual ten.
    slider->setPageStep(1);
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setProperty("paramIndex", index);
    slider->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 8px; border: none;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(255,248,217), stop:1 white); }"
        "QSlider::handle:horizontal { width: 9px; margin: -6px 0; background: rgb(40,40,240); border-radius: 2px; }"));

    double min = 0, max = 1, inc = 1;
    Row row;
    row.param = param;
    row.slider = slider;
    row.active = EvaluateLimits(param, min, max, inc, true);
    // Reported, yet the slider is still built: StepCount treats the zero as 1.
    if (std::fabs(inc) < 1e-12)
        Ui::service().messageDlg(QStringLiteral("Increment for parameter %1 is set to zero.  This is not correct.  It must "
                                                "be set to a number greater than zero.")
                                     .arg(param->VarName),
                                 MsgKind::Error, mbOK, {}, this);
    // Kept in the row from here on. The limits are evaluated again at each move, but the number of
    // positions stays.
    row.maxPosition = StepCount(min, max, inc);
    slider->setRange(0, row.maxPosition);
    // A variable whose value does not read as a number leaves the slider at its lower end.
    double current = min;
    try {
        current = variable->GetValue().toDouble();
    } catch (const std::exception &) {
    }
    // Set before the signals are connected, so it starts no animation. The label shows the nearest
    // step: 7.3 on a slider from 2 to 10 by 2 shows 8, while the variable keeps 7.3.
    slider->setValue(PositionOf(min, max, current, row.maxPosition));
    try {
        // Old and new start equal, so the row does not count as changed until the slider moves.
        param->OldValue = param->NewValue = variable->GetValue();
    } catch (const std::exception &) {
        param->OldValue = param->NewValue = Variant();
    }

    auto *valueBox = new QWidget(m_pnlMain);
    auto *valueLayout = new QHBoxLayout(valueBox);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->setSpacing(0);
    valueLayout->addWidget(valueLabel(valueBox, QStringLiteral("Current Value:  "), false));
    row.value = valueLabel(valueBox, FormatValue(ValueAt(min, max, slider->value(), row.maxPosition), format), true);
    row.value->setObjectName(QStringLiteral("lblValue%1").arg(rowIndex));
    valueLayout->addWidget(row.value);
    valueLayout->addStretch(1);
    auto *minLabel = new QLabel(FormatValue(min, format), m_pnlMain);
    minLabel->setObjectName(QStringLiteral("lblMin%1").arg(rowIndex));
    auto *maxLabel = new QLabel(FormatValue(max, format), m_pnlMain);
    maxLabel->setObjectName(QStringLiteral("lblMax%1").arg(rowIndex));

    grid->addWidget(caption, gridRow, 0);
    grid->addWidget(slider, gridRow, 1, 1, 2);
    ++gridRow;
    grid->addWidget(valueBox, gridRow, 0);
    grid->addWidget(minLabel, gridRow, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(maxLabel, gridRow, 2, Qt::AlignRight | Qt::AlignTop);
    grid->setRowMinimumHeight(gridRow, minLabel->sizeHint().height() + 8);
    ++gridRow;
    // The handlers below hold the index and not a pointer, because the vector may move its rows as
    // it grows.
    m_rows.push_back(row);

    // A slider whose limits fail stays, but does nothing.
    if (!row.active)
        return;
    connect(slider, &QSlider::valueChanged, this, [this, rowIndex, slider] {
        if (m_building)
            return;
        // Must come first: it stores the new value that SliderReleased compares with the old one.
        SliderChange(rowIndex);
        // Keys and clicks on the track move the slider without a drag: the
        // graph follows at once.
        if (!slider->isSliderDown())
            SliderReleased(rowIndex);
    });
    // During a drag just the label follows; the graph moves when the mouse lets go.
    connect(slider, &QSlider::sliderReleased, this, [this, rowIndex] { SliderReleased(rowIndex); });
}

// ---- sliders ----

void TfrmInteractions::SliderChange(int rowIndex)
{
    if (m_building || rowIndex < 0 || size_t(rowIndex) >= m_rows.size() || !m_graph)
        return;
    Row &row = m_rows[size_t(rowIndex)];
    try {
        // The variable is looked up by name again and not taken from the last use.
        TQMXVariable *variable = findVariable(m_graph, row.param->VarName);
        row.param->Variable = variable;
        if (!variable)
            return;
        double min = 0, max = 1, inc = 1;
        // When a limit can no longer be evaluated, the new value and the label stay as they were.
        if (!EvaluateLimits(row.param, min, max, inc, false))
            return;
        const double value = ValueAt(min, max, row.slider->value(), row.maxPosition);
        row.param->NewValue = Variant(value);
        row.value->setText(FormatValue(value, variable->GetFormat()));
    } catch (const std::exception &) {
        // The value label keeps its text.
    }
}

void TfrmInteractions::SliderReleased(int rowIndex)
{
    (void)rowIndex;
    // One run moves all rows together, so it does not matter which slider was let go.
    if (!m_building && HasChangedValues())
        AnimateChange();
}

// Compares as numbers. An empty old value counts as a change; a value that does not read as a
// number does not.
bool TfrmInteractions::HasChangedValues() const
{
    for (const Row &row : m_rows) {
        const TQMXXYParam *param = row.param;
        if (!param->Variable || param->NewValue.isEmpty())
            continue;
        try {
            if (param->OldValue.isEmpty() || param->NewValue.toDouble() != param->OldValue.toDouble())
                return true;
        } catch (const std::exception &) {
        }
    }
    return false;
}

// ---- the animation ----

void TfrmInteractions::Refresh(TQMXXYGraph *graph, TQMXXYGraphControl *control)
{
    if (!graph || !control)
        return;
    graph->ConfigureControl(control, !control->EnlargedView);
    control->Model()->Changed();
    // Paints at once. A queued update could be merged with the next one, and frames would be lost.
    control->repaint();
}

void TfrmInteractions::RefreshLinkedGraphs()
{
    // A linked graph is redrawn on all its controls, while the window's own graph is redrawn on
    // the bound control.
    for (TQMXXYGraph *linked : linkedGraphs(m_graph))
        for (int i = 0; i < linked->GetControlCount(); ++i)
            Refresh(linked, linked->GetControl(i));
}

void TfrmInteractions::AnimateChange()
{
    if (!m_graph || !m_control)
        return;
    // A change during a run replaces that run; the new one starts from wherever the variables have
    // got to.
    m_timer.stop();
    m_frame = -1;
    // A run that is replaced has already set the cursor, and a second one on the stack would stay
    // behind.
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    // Once per interaction, before any variable moves, so that the graphs are told while they
    // still have their starting values.
    if (!m_graph->InteractionStarted()) {
        m_graph->StartInteraction();
        Refresh(m_graph, m_control);
        for (TQMXXYGraph *linked : linkedGraphs(m_graph)) {
            linked->StartInteraction();
            for (int i = 0; i < linked->GetControlCount(); ++i)
                Refresh(linked, linked->GetControl(i));
        }
    }
    for (Row &row : m_rows) {
        if (!row.active)
            continue;
        TQMXXYParam *param = row.param;
        TQMXVariable *variable = findVariable(m_graph, param->VarName);
        param->Variable = variable;
        if (!variable)
            continue;
        // Before RunFrame changes the variable: ResetGraph depends on the saved values.
        m_graph->SaveVariableValue(param->VarName);
        // Read from the variable itself. If a run from 0 to 10 is broken off at 4 and the slider
        // goes to 2, the new run goes from 4 to 2.
        param->OldValue = variable->GetValue();
        double min = 0, max = 1, inc = 1;
        // No variable has moved yet in this run, so limits that depend on other variables use the
        // values from before it.
        EvaluateLimits(param, min, max, inc, false);
        // Untouched sliders are read too, so a variable between two steps goes to the step its
        // slider shows.
        param->NewValue = Variant(ValueAt(min, max, row.slider->value(), row.maxPosition));
    }
    m_frame = 0;
    m_framesRun = 0;
    // The first frame does not wait for the timer, which is needed only if the run is not over
    // after it.
    StepAnimation();
    if (IsAnimating())
        m_timer.start();
}

void TfrmInteractions::StepAnimation()
{
    // Nothing is running; a call that comes after the stop does no harm.
    if (m_frame < 0)
        return;
    if (!m_graph || !m_control) {
        GraphGone();
        return;
    }
    const int frame = m_frame;
    RunFrame(frame);
    ++m_framesRun;
    // Frames run from 0 to kFrames - 1. The counter moves on after the frame is drawn, and the
    // last frame falls through to the end.
    if (frame + 1 < kFrames) {
        m_frame = frame + 1;
        return;
    }
    for (const Row &row : m_rows)
        if (row.param->Variable)
            row.param->OldValue = row.param->NewValue;
    // Stopped before the signal, so listeners find the window at rest and may start a new run.
    StopAnimation();
    emit animationFinished();
}

// Gives each variable its value for the frame and then redraws. All variables are set before the
// first redraw, so no graph is drawn with a mix of two frames.
void TfrmInteractions::RunFrame(int frame)
{
    TQMXProblem *problem = m_graph->Problem();
    if (problem)
        problem->ObjectManager()->ResetArrays();
    m_graph->ResetValue();
    const std::vector<TQMXXYGraph *> linked = linkedGraphs(m_graph);
    for (TQMXXYGraph *graph : linked)
        graph->ResetValue();
    for (const Row &row : m_rows) {
        TQMXXYParam *param = row.param;
        TQMXVariable *variable = param->Variable;
        if (!variable || param->NewValue.isEmpty())
            continue;
        try {
            // The last frame takes the new value itself, free of rounding, and so also reaches it
            // when the old value is no number.
            if (frame == kFrames - 1) {
                variable->SetValue(param->NewValue);
            } else {
                const double from = param->OldValue.toDouble(), to = param->NewValue.toDouble();
                // Even steps: with 10 frames, going from 2 to 8, frame 3 gives 2 + 6 * 3 / 9 = 4.
                // Frame 0 gives the old value.
                variable->SetValue(Variant(from + (to - from) * frame / (kFrames - 1)));
            }
        } catch (const std::exception &) {
            // A value that is no number is not animated.
        }
    }
    // The texts are updated once, when the variables have their final values.
    if (frame == kFrames - 1) {
        m_graph->UpdateInteractionTexts();
        for (TQMXXYGraph *graph : linked)
            graph->UpdateInteractionTexts();
    }
    Refresh(m_graph, m_control);
    RefreshLinkedGraphs();
}

// May be called at any time, also twice. The variables keep what the last frame gave them.
void TfrmInteractions::StopAnimation()
{
    m_timer.stop();
    m_frame = -1;
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

void TfrmInteractions::GraphGone()
{
    // The rows point into the graph's interactions: nothing of them is
    // touched any more.
    StopAnimation();
    m_rows.clear();
    m_plots.clear();
    m_graph = nullptr;
    m_control = nullptr;
    // Hiding calls hideEvent, which would jump to the last frame of a running animation; by now it
    // finds none, and no graph.
    hide();
}

void TfrmInteractions::hideEvent(QHideEvent *event)
{
    // Closed while the graph moves: it shows the values the student chose.
    if (IsAnimating() && m_graph && m_control) {
        // Jumps to the last frame, so the run ends in the usual way, with the old values updated
        // and the signal sent.
        m_frame = kFrames - 1;
        StepAnimation();
    }
    StopAnimation();
    QWidget::hideEvent(event);
}

// ---- axis values ----

void TfrmInteractions::XValueChange(int entry) { AxisValueChange(entry, true); }
void TfrmInteractions::YValueChange(int entry) { AxisValueChange(entry, false); }

void TfrmInteractions::AxisValueChange(int entry, bool xAxis)
{
    TQMXXYPlot *plot = SelectedPlot();
    QComboBox *box = xAxis ? m_cbxX : m_cbxY;
    // Entry 0 is the prompt, so choosing it changes no marker.
    if (!plot || !box || entry <= 0 || entry >= box->count() || !m_graph)
        return;
    const double value = box->itemData(entry).toDouble();
    const int axis = xAxis ? 0 : 1;
    // Earlier markers on all plots of this graph turn gray, so that the latest choice alone stands
    // out in red. They stay until the graph is reset.
    for (int i = 0; i < m_graph->GetPlotCount(); ++i) {
        TQMXXYPlot *p = m_graph->GetPlot(i);
        for (int m = 0; m < p->GetMarkerCount(); ++m)
            p->GetMarker(m).Color = Colors::clGray;
    }
    plot->FindOrAddMarker(axis, nullptr, 0, value).Color = Colors::clRed;
    PropagateMarker(plot, axis, value);
    Refresh(m_graph, m_control);
    RefreshLinkedGraphs();
}

// Marks the same value on the plots that this plot's interaction links to. It goes one step only:
// the links of those plots are not followed.
void TfrmInteractions::PropagateMarker(TQMXXYPlot *plot, int axis, double value)
{
    TQMXXYInteraction *interaction = plot->Interaction();
    for (int i = 0; interaction && i < interaction->GetLinkCount(); ++i) {
        TQMXPlotLinkInfo info;
        if (!interaction->GetLink(i, info))
            continue;
        // A link to the plot itself is passed with no source and kind 0, the same arguments as for
        // the marker AxisValueChange has just set.
        const bool self = info.Plot == plot;
        info.Plot->FindOrAddMarker(axis, self ? nullptr : plot, self ? 0 : info.LinkKind, value).Color = Colors::clRed;
    }
}

// ---- reset ----

void TfrmInteractions::StoreCurrentValues()
{
    for (const Row &row : m_rows)
        if (row.param->Variable) {
            try {
                // If reading the value throws, neither field is assigned and both keep what they
                // had.
                row.param->OldValue = row.param->NewValue = row.param->Variable->GetValue();
            } catch (const std::exception &) {
            }
        }
}

// Ends the interaction on the graph and its linked graphs, removes texts and markers and brings
// back the saved variable values. The redraw waits until all graphs are restored, because linked
// graphs may share variables.
void TfrmInteractions::ResetGraph()
{
    // A tick after the restore would move the variables again.
    StopAnimation();
    if (!m_graph)
        return;
    const std::vector<TQMXXYGraph *> linked = linkedGraphs(m_graph);
    m_graph->EndInteraction();
    m_graph->ClearInteractionTexts();
    for (TQMXXYGraph *graph : linked)
        graph->EndInteraction();
    auto clearMarkers = [](TQMXXYGraph *graph) {
        for (int i = 0; i < graph->GetPlotCount(); ++i)
            graph->GetPlot(i)->ClearMarkers();
    };
    clearMarkers(m_graph);
    for (TQMXXYGraph *graph : linked)
        clearMarkers(graph);
    // The variables come first, so that whatever the graph works out after ResetValue uses the
    // restored values.
    m_graph->RestoreVariableValues();
    m_graph->ResetValue();
    for (TQMXXYGraph *graph : linked) {
        graph->RestoreVariableValues();
        graph->ResetValue();
    }
    Refresh(m_graph, m_control);
    RefreshLinkedGraphs();
    // Puts the sliders and labels back to the restored values by building them anew.
    BuildControls();
    // Works on the rows just built, so it has to follow BuildControls.
    StoreCurrentValues();
}

// ---- registration ----

void TfrmInteractions::RegisterToolWindow() { graphtool::RegisterWindow<TfrmInteractions>(QStringLiteral("interactions")); }

/*
 * Builds and owns the parts of an XY graph and hands out the controls that show it. A control is
 * made first and recorded as either the print or the display one; its later preparation draws the
 * graph on it, and only then does the graph report it as ready. Axis limits and tick spacings are
 * held as expressions bound to the problem, so they have to be bound again when the problem
 * changes. Controls, graphers and the menu are held through guarded pointers, because they can be
 * destroyed independently of the graph.
 */
#include "graphing/xy/QMXXYGraph.h"

#include "graphing/shapes/EditObjectKinds.h"
#include "graphing/xy/QMXDataGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "graphing/xy/QMXXYLabel.h"
#include "graphing/xy/QMXXYPlot.h"
#include "graphing/xy/QMXXYPlotData.h"
#include "graphing/xy/QMXXYRegion.h"
#include "graphing/xy/QMXXYShape.h"
#include "problem/QMXProblem.h"

#include <QMenu>
#include <cmath>

TQMXXYGraph::TQMXXYGraph(TQMXObjectHolder *holder) : TQMXXYGraphBase(holder)
{
    Tag = QStringLiteral("xygraph");
    InitAxis(XAxis);
    InitAxis(YAxis);
}

TQMXXYGraph::~TQMXXYGraph()
{
    // Controls may outlive the graph in their hosts (their parts then call
    // back into no component: the components' tokens expire); the graph
    // hears of them no more.
    for (const QPointer<TQMXXYGraphControl> &control : std::as_const(m_controls))
        if (control)
            QObject::disconnect(control, nullptr, this, nullptr);
    // The guarded pointer is null if the menu was destroyed earlier, and deleting null does
    // nothing.
    delete m_graphMenu.data();
}

// Gives an axis its starting expressions, so none of the four is null afterwards and the rest of
// the class can dereference them without a check. The defaults run from -10 to 10 with a tick
// every 2, or every 1 in the enlarged view.
void TQMXXYGraph::InitAxis(TQMXXYGraphAxisSettings &axis)
{
    IQMXExprContext *context = ExprContext();
    axis.Min = TQMXExpression::CreateExpanding(context);
    axis.Min->SetText(QStringLiteral("-10"));
    axis.Max = TQMXExpression::CreateExpanding(context);
    axis.Max->SetText(QStringLiteral("10"));
    axis.TickSpacing = TQMXExpression::CreateExpanding(context);
    axis.TickSpacing->SetText(QStringLiteral("2"));
    axis.TickSpacingEnlarged = TQMXExpression::CreateExpanding(context);
    axis.TickSpacingEnlarged->SetText(QStringLiteral("1"));
}

// The axis expressions keep the context they were created with, so each is pointed at the new one
// here. The base call comes first because ExprContext() is asked again after the problem has
// changed.
void TQMXXYGraph::SetProblem(TQMXProblem *problem)
{
    TQMXXYGraphBase::SetProblem(problem);
    IQMXExprContext *context = ExprContext();
    for (TQMXXYGraphAxisSettings *axis : {&XAxis, &YAxis})
        for (TQMXExpression *e : {axis->Min.get(), axis->Max.get(), axis->TickSpacing.get(),
                                  axis->TickSpacingEnlarged.get()})
            e->Problem = context;
}

// ---- lists ----

void TQMXXYGraph::AddPlot(std::unique_ptr<TQMXXYPlot> plot) { m_plots.push_back(std::move(plot)); }
void TQMXXYGraph::AddLabel(std::unique_ptr<TQMXXYLabel> label) { m_labels.push_back(std::move(label)); }
void TQMXXYGraph::AddRegion(std::unique_ptr<TQMXXYRegion> region) { m_regions.push_back(std::move(region)); }
void TQMXXYGraph::AddShape(std::unique_ptr<TQMXXYShape> shape) { m_shapes.push_back(std::move(shape)); }

namespace {
TQMXXYGraphTick *insertTick(std::vector<std::unique_ptr<TQMXXYGraphTick>> &list, TQMXXYGraph *graph, int index)
{
    return InsertOwned(list, index, std::make_unique<TQMXXYGraphTick>(graph));
}
} // namespace

TQMXXYGraphTick *TQMXXYGraph::AddXTick(int index) { return insertTick(m_xTicks, this, index); }
TQMXXYGraphTick *TQMXXYGraph::AddYTick(int index) { return insertTick(m_yTicks, this, index); }

int TQMXXYGraph::GetDrawObjectCount() const
{
    int n = 0;
    for (const auto &entry : m_drawObjects)
        n += std::holds_alternative<std::unique_ptr<TQMXXYGraphEditObject>>(entry) ? 1 : 0;
    return n;
}

// The index counts only objects that were made; entries kept as XML are skipped without using up a
// number. With the entries made, kept, made, index 1 returns the third entry. An index out of
// range gives null.
TQMXXYGraphEditObject *TQMXXYGraph::GetDrawObject(int i) const
{
    for (const auto &entry : m_drawObjects)
        if (const auto *object = std::get_if<std::unique_ptr<TQMXXYGraphEditObject>>(&entry))
            if (i-- == 0)
                return object->get();
    return nullptr;
}

TQMXXYPlot *TQMXXYGraph::GetPlotByLabel(const QString &name) const
{
    for (const auto &plot : m_plots)
        if (plot->LabelText.compare(name, Qt::CaseInsensitive) == 0)
            return plot.get();
    return nullptr;
}

TQMXXYGraphControl *TQMXXYGraph::GetGraphControl() const
{
    return Problem() && Problem()->Modes.Printing ? m_printControl.data() : m_displayControl.data();
}

// A control exists from CreateControl on but counts as ready only once it is listed in
// m_configured, so callers must handle null in between.
TQMXXYGraphControl *TQMXXYGraph::GetReadyControl() const
{
    TQMXXYGraphControl *control = GetGraphControl();
    return control && m_configured.contains(control) ? control : nullptr;
}

QSize TQMXXYGraph::SizeOf(TQMXXYGraphSize size, TQMXXYGraphStyle style, int customWidth, int customHeight)
{
    static constexpr int normal[] = {105, 150, 230, 320};
    static constexpr int ti82Height[] = {70, 100, 140, 210};
    // The custom size has to leave before the lookup, since its enum value 4 lies past the end of
    // both four-entry tables.
    if (size == gsCustom)
        return QSize(customWidth, customHeight);
    const int w = normal[size];
    // Only the height depends on the style: a medium graph is 150 by 150 normally and 150 by 100
    // in the TI82 style.
    return QSize(w, style == gsTI82 ? ti82Height[size] : w);
}

// ---- the protocol ----

void TQMXXYGraph::ResetValue()
{
    TQMXXYGraphBase::ResetValue();
    for (const auto &c : m_plots)
        c->InvalidateData();
    for (const auto &c : m_labels)
        c->InvalidateData();
    for (const auto &c : m_regions)
        c->InvalidateData();
    for (const auto &c : m_shapes)
        c->InvalidateData();
}

void TQMXXYGraph::Clear()
{
    TQMXXYGraphBase::Clear();
    // Popping from the back destroys the parts in a fixed order, last added first, which clearing
    // a vector does not promise.
    while (!m_shapes.empty())
        m_shapes.pop_back();
    while (!m_regions.empty())
        m_regions.pop_back();
    while (!m_labels.empty())
        m_labels.pop_back();
    while (!m_plots.empty())
        m_plots.pop_back();
    m_xTicks.clear();
    m_yTicks.clear();
    m_drawObjects.clear();
    m_dataGraph.reset();
    m_interactionStarted = false;
    m_savedValues.reset();
    GraphLinks.clear();
}

void TQMXXYGraph::Reset()
{
    TQMXXYGraphBase::Reset();
    InputAttached = false;
    OnBeforeEnlarge = nullptr;
    OnAfterEnlarge = nullptr;
    OnOpenGrapher = nullptr;
    // These two lists run in parallel, index by index, and must be emptied and extended together.
    m_graphers.clear();
    m_separators.clear();
}

void TQMXXYGraph::AddGrapher(QObject *grapher)
{
    if (!grapher) {
        // Repeated separators collapse into one: G1, null, null, G2 is stored as G1, separator,
        // G2. The flag is needed because a freed grapher also reads as null.
        if (m_separators.isEmpty() || !m_separators.last()) {
            m_graphers.append(nullptr);
            m_separators.append(true);
        }
        return;
    }
    for (const QPointer<QObject> &known : m_graphers)
        if (known == grapher)
            return;
    m_graphers.append(grapher);
    m_separators.append(false);
}

QWidget *TQMXXYGraph::CreateControl(QWidget *view, const QStringList &, const QString &)
{
    auto *control = new TQMXXYGraphControl();
    if (TQMXProblem *problem = Problem()) {
        control->Model()->Numbers = problem->Numbers;
        control->Model()->CurrencyType = int(problem->Currency);
    }
    m_controls.append(control);
    QObject::connect(control, &QObject::destroyed, this, [this](QObject *gone) { ForgetControl(gone); });
    // The mode at creation decides the slot, and a newer control replaces the older one there;
    // m_controls still lists both.
    if (Problem() && Problem()->Modes.Printing)
        m_printControl = control;
    else
        m_displayControl = control;
    if (Problem() && Problem()->Modes.EditMode) {
        control->Model()->SetColor(TColor(Problem()->DisplaySettings.EditOutputColor));
        control->setEnabled(false);
    } else {
        control->Model()->SetColor(Colors::clWhite);
    }
    control->resize(200, 200);
    control->Model()->SetTitleFont(FontValue(QStringLiteral("Arial"), 10));
    (void)view;
    return control;
}

void TQMXXYGraph::ForgetControl(QObject *)
{
    // A widget announces its end while it is half destroyed, before the
    // guarded pointers to it turn null: reading it through them now would
    // cast a dying object. Its entries are dropped once it is gone.
    QMetaObject::invokeMethod(
        this, [this] { m_controls.removeIf([](const QPointer<TQMXXYGraphControl> &c) { return c.isNull(); }); },
        Qt::QueuedConnection);
}

void TQMXXYGraph::PrepareControl(QWidget *, QWidget *control, int &verticalShift)
{
    auto *graph = qobject_cast<TQMXXYGraphControl *>(control);
    if (!graph)
        return;
    const bool printing = Problem() && Problem()->Modes.Printing;
    // The zoom button is left off printed copies.
    ConfigureControl(graph, !printing);
    // A right click offers saving and copying the picture.
    graph->OnGraphRightClick = [this](TKXCustomGraph *sender, int px, int py, double, double) {
        ShowGraphMenu(static_cast<TQMXXYGraphControl *>(sender), px, py);
    };
    (void)verticalShift;
}

// ---- intersections ----

void TQMXXYGraph::FindPlotIntersection(const QString &name1, const QString &name2, TKXGraphPt &pt) const
{
    // NaN is set first, so every early return and a failed evaluation report "no crossing".
    pt = {std::nan(""), std::nan("")};
    TQMXXYPlot *first = nullptr, *second = nullptr;
    for (const auto &plot : m_plots)
        if (plot->LabelText.compare(name1, Qt::CaseInsensitive) == 0)
            first = plot.get();
    // The first plot is excluded, so two different plots are compared even when the names are
    // equal. Both loops run to the end, so the last match wins: if plots 0 and 1 are both labelled
    // "f", asking for "f" and "f" pairs plot 1 with plot 0.
    for (const auto &plot : m_plots)
        if (plot.get() != first && plot->LabelText.compare(name2, Qt::CaseInsensitive) == 0)
            second = plot.get();
    auto *a = dynamic_cast<TQMXXYPlotData *>(first);
    auto *b = dynamic_cast<TQMXXYPlotData *>(second);
    if (!a || !b)
        return;
    try {
        // This list is copied, so evaluating the second curve cannot alter it.
        const std::vector<TKXGraphPt> p = a->EvaluatePoints();
        const std::vector<TKXGraphPt> &q = b->EvaluatePoints();
        // Each segment joins point i - 1 to point i, so a curve with fewer than two points has
        // none. The search stops at the first hit in the first curve's point order, even if the
        // curves cross again later.
        for (size_t i = 1; i < p.size(); ++i)
            for (size_t j = 1; j < q.size(); ++j) {
                TKXGraphPt crossing;
                if (IntersectSegments(p[i - 1], p[i], q[j - 1], q[j], crossing, 0.02)) {
                    pt = crossing;
                    return;
                }
            }
    } catch (const std::exception &) {
        // Curves that cannot be evaluated do not cross.
    }
}

// ---- the edit objects' owner ----

bool TQMXXYGraph::GetAxisRanges(TQMXAxisRanges &ranges)
{
    ranges.XMin = EvaluateSetting(*XMin, QStringLiteral("xmin"));
    ranges.XMax = EvaluateSetting(*XMax, QStringLiteral("xmax"));
    ranges.YMin = EvaluateSetting(*YMin, QStringLiteral("ymin"));
    ranges.YMax = EvaluateSetting(*YMax, QStringLiteral("ymax"));
    return true;
}

double TQMXXYGraph::EvaluatePointText(const QString &text)
{
    // The expression is temporary and evaluated once, so the result reflects the variables as they
    // are at this call.
    return TQMXExpression::CreateWithText(ExprContext(), text)->Evaluate().toDouble();
}

// Searches only the objects that were made, ignoring case; the earliest one wins when names
// repeat.
TQMXXYGraphEditObject *TQMXXYGraph::FindEditObject(const QString &name)
{
    for (int i = 0; i < GetDrawObjectCount(); ++i)
        if (GetDrawObject(i)->Name.compare(name, Qt::CaseInsensitive) == 0)
            return GetDrawObject(i);
    return nullptr;
}


// Filling a graph control from the description: style and size, axes,
// custom ticks, the parts of the components and the given objects.
#include "graph/KXGraphTickList.h"
#include "graphing/tools/GraphLabels.h"
#include "graphing/tools/GraphManager.h"
#include "graphing/xy/QMXDataGraph.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/shapes/QMXXYGraphEditObject.h"
#include "graphing/xy/QMXXYLabel.h"
#include "graphing/xy/QMXXYPlotHistogram.h"
#include "graphing/xy/QMXXYRegion.h"
#include "graphing/xy/QMXXYShape.h"
#include "problem/QMXProblem.h"

#include <cmath>

namespace {
const TColor kAxisColor = Colors::rgb(64, 64, 64);
} // namespace

// A control can be configured more than once, so both branches set grid, margins, outline and tick
// style outright instead of relying on earlier values. This runs before ConfigureAxes, whose check
// of the room for the plot reads the control's size and the isotropic flag set here.
void TQMXXYGraph::ConfigureStyle(TQMXXYGraphControl *control, bool enlargedX, bool enlargedY)
{
    TKXGraphAxis *axes[] = {control->Model()->AxisX(), control->Model()->AxisY(), control->Model()->AltAxisY()};
    // Set before setTitleFonts runs, because the axis titles take their font family from this one.
    control->Model()->SetTitleFont(FontValue(QStringLiteral("Arial"), 10));
    const QSize size = GraphSize();
    control->resize(size);
    // Only the family changes; the size and the other properties of each axis's label font stay as
    // they are.
    auto setLabelFonts = [&axes](const QString &family) {
        for (TKXGraphAxis *axis : axes) {
            FontValue font = axis->GetLabelFont();
            font.name = family;
            axis->SetLabelFont(font);
        }
    };
    auto setTitleFonts = [&axes, control] {
        for (TKXGraphAxis *axis : axes) {
            FontValue font = axis->GetTitleFont();
            font.name = control->Model()->GetTitleFont().name;
            font.size = 9;
            axis->SetTitleFont(font);
        }
    };
    // This style overrides the graph's own settings for scale, grid, maximum arrows, label spacing
    // and titles, then returns early so that the general settings below do not undo it.
    if (Style == gsTI82) {
        control->Model()->SetIsotropic(false);
        control->Model()->SetSquareGraph(false);
        control->Model()->SetShowGrid(false);
        setLabelFonts(QStringLiteral("Courier New"));
        for (TKXGraphAxis *axis : axes) {
            axis->SetShowMaxArrow(false);
            axis->SetLabelSpacing(0);
            axis->SetTitle(QString());
        }
        setTitleFonts();
        control->Model()->SetMargins(6, 15, 15, 2);
        control->Model()->SetShowOutline(true);
        control->Model()->SetOutlineColor(Colors::clBlack);
        control->Model()->AxisX()->SetTickStyle(tkInverted);
        control->Model()->AxisY()->SetTickStyle(tkInverted);
        control->Model()->AltAxisY()->SetTickStyle(tkNormal);
        return;
    }
    control->Model()->SetIsotropic(!Anisotropic);
    control->Model()->SetSquareGraph(SquareGraph);
    control->Model()->SetShowGrid(ShowGrid);
    setLabelFonts(QStringLiteral("Arial"));
    control->Model()->AxisX()->SetShowMaxArrow(XMaxArrow);
    control->Model()->AxisX()->SetShowMinArrow(XMinArrow);
    // The alternate axis is a second y axis, so it follows the arrows, the spacing and the title
    // of the y axis.
    for (TKXGraphAxis *axis : {control->Model()->AxisY(), control->Model()->AltAxisY()}) {
        axis->SetShowMaxArrow(YMaxArrow);
        axis->SetShowMinArrow(YMinArrow);
    }
    setTitleFonts();
    // Hidden ticks get spacing 0, otherwise labels would be asked for where no ticks are wanted.
    // The enlarged view has its own pair of settings, so ticks hidden in the normal view can still
    // be labelled there.
    auto spacing = [](const TQMXXYGraphAxisSettings &axis, bool enlarged, bool hideTicks) {
        if (enlarged ? axis.HideTicksEnlarged : hideTicks)
            return 0;
        return enlarged ? axis.LabelSpacingEnlarged : axis.LabelSpacing;
    };
    control->Model()->AxisX()->SetLabelSpacing(spacing(XAxis, enlargedX, HideXTicks));
    const int ySpacing = spacing(YAxis, enlargedY, HideYTicks);
    control->Model()->AxisY()->SetLabelSpacing(ySpacing);
    control->Model()->AltAxisY()->SetLabelSpacing(ySpacing);
    control->Model()->SetMargins(17, 17, 17, 17);
    control->Model()->SetShowOutline(false);
    for (TKXGraphAxis *axis : axes)
        axis->SetTickStyle(tkNormal);
    control->Model()->AxisX()->SetTitle(Expand(XAxis.Title));
    control->Model()->AxisY()->SetTitle(Expand(YAxis.Title));
    control->Model()->AltAxisY()->SetTitle(Expand(YAxis.Title));
}

// An empty or reversed range cannot be scaled: the graph draws nothing (an
// isotropic graph) or draws upside down, so the author is told.
void TQMXXYGraph::CheckAxisRange(const TKXGraphAxis &axis, const QString &axisName)
{
    const double min = axis.GetMinimum(), max = axis.GetMaximum();
    // Written as "less than" so that a NaN limit, for which each comparison is false, is reported
    // along with equal and reversed limits. The range 5 to 5 is logged under the setting "xmax"
    // for the x axis.
    if (min < max)
        return;
    Log(QStringLiteral("Error in object %1 setting %2max").arg(Name(), axisName));
    Log(QStringLiteral("The %1 axis maximum (%2) is not greater than its minimum (%3).")
            .arg(axisName, QString::number(max, 'g', 15), QString::number(min, 'g', 15)));
}

// A graph drawn to scale shapes its plot to the ratio of the two ranges; when
// that ratio leaves less than half a pixel across even the whole control, the
// plot (and with it the whole graph) cannot be drawn.
void TQMXXYGraph::CheckIsotropicRoom(const TQMXXYGraphControl &control)
{
    if (!control.Model()->GetIsotropic())
        return;
    const double dx = control.Model()->AxisX()->GetMaximum() - control.Model()->AxisX()->GetMinimum();
    const double dy = control.Model()->AxisY()->GetMaximum() - control.Model()->AxisY()->GetMinimum();
    // An infinite or NaN range is left out here too, since no usable ratio comes from it; a zero
    // one would also divide by zero below.
    if (dx == 0 || dy == 0 || !std::isfinite(dx) || !std::isfinite(dy))
        return; // told as an empty range
    // Drawn to scale, a plot is k times as high as it is wide. At full width it is width * k
    // pixels high, at full height it is height / k wide. With a 400 by 300 control, dx = 10 and dy
    // = 10000, k is 1000 and 300 / 1000 = 0.3 pixels is under the half pixel needed, so the
    // message is logged.
    const double k = std::fabs(dy / dx);
    if (control.width() * k >= 0.5 && control.height() / k >= 0.5)
        return;
    Log(QStringLiteral("Error in object %1: drawn to scale, the x range (%2) and the y range (%3) leave no room for "
                       "the plot; draw it with anisotropic=\"1\".")
            .arg(Name(), QString::number(std::fabs(dx), 'g', 15), QString::number(std::fabs(dy), 'g', 15)));
}

// Puts the evaluated ranges on the axes first, because the checks in the middle read them back
// from there. A setting that cannot be evaluated counts as 0 and the configuration goes on, so one
// bad expression does not stop the graph from being set up.
void TQMXXYGraph::ConfigureAxes(TQMXXYGraphControl *control, bool enlargedX, bool enlargedY)
{
    TKXGraphAxis *x = control->Model()->AxisX();
    TKXGraphAxis *y = control->Model()->AxisY();
    TKXGraphAxis *alt = control->Model()->AltAxisY();
    x->SetColor(kAxisColor);
    x->SetMinimum(EvaluateSetting(*XMin, QStringLiteral("xmin")));
    x->SetMaximum(EvaluateSetting(*XMax, QStringLiteral("xmax")));
    // Only the spacing for the current view is evaluated, so an error in the other one is not
    // logged now.
    x->SetTickSpacing(enlargedX ? EvaluateSetting(*XAxis.TickSpacingEnlarged, QStringLiteral("x enlarged view tick spacing"))
                                : EvaluateSetting(*XAxis.TickSpacing, QStringLiteral("x tick spacing")));
    x->SetAltTitlePos(XAxis.AltTitle);
    y->SetColor(kAxisColor);
    y->SetMinimum(EvaluateSetting(*YMin, QStringLiteral("ymin")));
    y->SetMaximum(EvaluateSetting(*YMax, QStringLiteral("ymax")));
    y->SetTickSpacing(enlargedY ? EvaluateSetting(*YAxis.TickSpacingEnlarged, QStringLiteral("y enlarged view tick spacing"))
                                : EvaluateSetting(*YAxis.TickSpacing, QStringLiteral("y tick spacing")));
    y->SetAltTitlePos(YAxis.AltTitle);
    alt->SetColor(kAxisColor);
    alt->SetMinimum(EvaluateSetting(*YMin, QStringLiteral("ymin")));
    alt->SetMaximum(EvaluateSetting(*YMax, QStringLiteral("ymax")));
    alt->SetTickSpacing(y->GetTickSpacing());
    // ConfigureStyle blanked the titles for the TI82 style; setting this one regardless would
    // bring it back.
    if (Style != gsTI82)
        alt->SetTitle(Expand(YAxis.Title));
    // The y check covers the alternate axis as well, as both take the same ymin and ymax.
    CheckAxisRange(*x, QStringLiteral("x"));
    CheckAxisRange(*y, QStringLiteral("y"));
    CheckIsotropicRoom(*control);

    x->SetValueFormat(enlargedX ? XAxis.FormatEnlarged : XAxis.Format);
    y->SetValueFormat(enlargedY ? YAxis.FormatEnlarged : YAxis.Format);
    alt->SetValueFormat(YAxis.Format);
    IQMXExprContext *context = ExprContext();
    control->Model()->OnFormatNumber = [context](graph::GraphModel *, double value, const QString &format) {
        // Without a problem there is no context to apply the format, so the plain number is shown.
        return context ? context->FormatNumber(value, format) : QString::number(value);
    };
    x->SetLocation(XAxis.Location);
    y->SetLocation(YAxis.Location);
    alt->SetLocation(aoMaximum);
    x->SetOrigin(enlargedX ? XAxis.LabelOriginEnlarged : XAxis.LabelOrigin);
    y->SetOrigin(enlargedY ? YAxis.LabelOriginEnlarged : YAxis.LabelOrigin);
    alt->SetOrigin(YAxis.LabelOrigin);

    // The axes keep these callbacks and may outlive the graph. The guarded pointer turns null when
    // the graph is deleted, and the callback then adds nothing.
    QPointer<TQMXXYGraph> self(this);
    x->OnBuildTickList = [self](TKXGraphAxis *axis, TKXGraphTickList &list, bool &processDefault) {
        if (self)
            self->BuildTickList(axis, list, processDefault, true);
    };
    y->OnBuildTickList = [self](TKXGraphAxis *axis, TKXGraphTickList &list, bool &processDefault) {
        if (self)
            self->BuildTickList(axis, list, processDefault, false);
    };
}

// Called back by the axis whenever it builds its ticks, so tick values and labels are evaluated at
// that moment and not when the control is configured. The custom ticks come first, then, on the x
// axis only, the labels of histogram bars.
void TQMXXYGraph::BuildTickList(TKXGraphAxis *axis, TKXGraphTickList &list, bool &processDefault, bool isX)
{
    const TQMXXYGraphAxisSettings &settings = isX ? XAxis : YAxis;
    const bool hideTicks = isX ? HideXTicks : HideYTicks;
    // The && binds before the ?:, so the enlarged setting decides only when the axis is zoomed and
    // has enlarged ticks of its own; otherwise the normal one does. Hiding switches off just the
    // default ticks: the custom ones below are added either way.
    processDefault = !(axis->Zoomed && settings.EnlargedTicks ? settings.HideTicksEnlarged : hideTicks);
    IQMXExprContext *context = ExprContext();
    for (const auto &tick : isX ? m_xTicks : m_yTicks) {
        try {
            const double v = tick->Value->EvaluateDouble();
            QString label;
            // The label is the tick's own text if it has one, else its value in the tick's format,
            // else in the axis's format, else in "#.--". A text of spaces counts as written, so
            // the value is not shown in its place.
            if (!tick->LabelText.isEmpty()) {
                label = Expand(tick->LabelText);
            } else {
                QString format = tick->Format.trimmed().isEmpty() ? settings.Format : tick->Format;
                if (format.trimmed().isEmpty())
                    format = QStringLiteral("#.--");
                label = context ? context->FormatNumber(v, format) : QString::number(v);
            }
            list.AddTick(v, label, tick->Align, tick->HideGrid, tick->Kind);
        } catch (const std::exception &) {
            // A tick whose value fails is left out.
        }
    }
    if (!isX)
        return;
    for (const auto &plot : m_plots) {
        // Other kinds of plots give null here and are passed over, as are hidden histograms: their
        // bars are not drawn, so labels would stand under nothing.
        auto *histogram = dynamic_cast<TQMXXYPlotHistogram *>(plot.get());
        if (!histogram || !histogram->Visible)
            continue;
        for (const auto &bar : histogram->Bars) {
            if (bar->IsEmptyPoint() || bar->DataLabel.isEmpty())
                continue;
            // Each bar has its own try, so one whose limits or label cannot be evaluated loses its
            // label and the others keep theirs.
            try {
                // The tick stands at the middle of the bar and hides its grid line, which would
                // otherwise run through the bar.
                list.AddTick(bar->GetMiddle(), Expand(bar->DataLabel), 2, true, 2);
            } catch (const std::exception &) {
            }
        }
    }
}

// Fills the control from scratch and may be run on it again. The order counts: old parts are
// cleared first, style comes before axes, plots before the regions they bound, and the model is
// told of the change at the very end, when all is in place.
void TQMXXYGraph::ConfigureControl(TQMXXYGraphControl *control, bool withZoomButton)
{
    const bool enlargedX = control->EnlargedView && XAxis.EnlargedTicks;
    const bool enlargedY = control->EnlargedView && YAxis.EnlargedTicks;
    control->ClearParts(-1);
    control->Model()->AltAxisY()->SetVisible(false);
    control->Model()->AxisY()->SetVisible(!HideYAxis);
    control->Model()->AxisX()->SetVisible(!HideXAxis);
    // BuildTickList reads this flag later to choose between the normal and the enlarged tick
    // settings.
    control->Model()->AxisX()->Zoomed = enlargedX;
    control->Model()->AxisY()->Zoomed = enlargedY;
    ConfigureStyle(control, enlargedX, enlargedY);
    control->Model()->SetTitlePosition(TitleAtTop ? tpTop : tpBottom);
    control->Model()->SetGridColor(Colors::rgb(204, 204, 204));
    control->Model()->SetTitle(Expand(Title));
    ConfigureAxes(control, enlargedX, enlargedY);
    // The list holds guarded pointers: those of deleted controls are dropped, and the check below
    // keeps a control that is configured again from being entered twice.
    m_configured.removeIf([](const QPointer<TQMXXYGraphControl> &c) { return c.isNull(); });
    if (!m_configured.contains(control))
        m_configured.append(control);

    // Regions need the curves that bound them, hidden or not.
    const bool allPlots = !m_regions.empty();
    for (const auto &plot : m_plots)
        if (plot->Visible || allPlots)
            plot->CreateGraphPart(control);
    for (const auto &label : m_labels)
        if (label->Visible)
            label->CreateGraphPart(control);
    for (const auto &region : m_regions)
        if (region->Visible)
            region->CreateGraphPart(control);
    for (const auto &shape : m_shapes)
        if (shape->Visible)
            shape->CreateGraphPart(control);

    if (withZoomButton) {
        AddZoomButton(control);
    } else {
        // Takes back what an earlier call with the zoom button may have left on the same control.
        control->OnDblClick = nullptr;
        control->Model()->SetTitleMargins(0, 0);
    }
    // A click in a graph with data sets or interactions opens their dialog.
    control->OnContentClick = nullptr;
    // Skipped for the enlarged view, which shows the same graph, so the check is not repeated for
    // it.
    if (!control->EnlargedView)
        CheckSliderRanges();
    if (HasDataGraph() || HasInteractions()) {
        QPointer<TQMXXYGraph> self(this);
        control->OnContentClick = [self](TQMXXYGraphControl *sender, double x, double y) {
            if (self)
                self->ContentClick(sender, x, y);
        };
    }
    if (GetDrawObjectCount() > 0)
        DrawGivenObjects(control->Manager());
    if (HasDataGraph())
        m_dataGraph->ConfigureControl(control);
    control->Model()->Changed();
}

// Clears the drawn objects first, so that a second call does not draw them twice. Each object has
// its own try: one that fails is logged as a warning with the graph's name, and the rest are still
// drawn.
void TQMXXYGraph::DrawGivenObjects(TGraphManager *manager)
{
    manager->ClearDrawnObjects();
    int made = 0;
    for (int i = 0; i < GetDrawObjectCount(); ++i) {
        try {
            if (IEditableGraphObject *drawn = GetDrawObject(i)->CreateGraphObject(manager)) {
                // Given: shown, never listed with the student's objects.
                drawn->GetObject()->SetTag(0);
                // The label is a part of its own, so tagging the object alone would leave the
                // label's tag unchanged.
                if (TKXGraphPart *label = drawn->GetLabel())
                    label->SetTag(0);
                ++made;
            }
        } catch (const std::exception &e) {
            if (Problem())
                Problem()->LogMessage(QStringLiteral("[Warning] A given object of <%1> cannot be drawn: %2")
                                          .arg(Name(), QString::fromUtf8(e.what())));
        }
    }
    // The tool changes only if at least one object was made. A graph without a problem counts as
    // not being in review mode.
    if (made > 0 && !(Problem() && Problem()->Modes.ReviewMode))
        manager->SelectTool(1);
}

// Searches the unevaluated texts, so a reference is found even where the expression would fail. It
// looks at label coordinates and at the conditions and points of shapes, the two kinds of
// component that RemakeLabelsAndShapes rebuilds.
bool TQMXXYGraph::RefersToGrapher(const QString &grapherName) const
{
    // An empty name would make the search text "@:", which names no grapher.
    if (grapherName.isEmpty())
        return false;
    // The closing colon keeps longer names apart: for "g1" the search text is "@g1:", found in
    // "@G1:x" but not in "@g10:x".
    const QString reference = QLatin1Char('@') + grapherName + QLatin1Char(':');
    const auto names = [&reference](const TQMXExpression &e) {
        return e.Text().contains(reference, Qt::CaseInsensitive);
    };
    for (const auto &label : m_labels)
        if (names(*label->X) || names(*label->Y))
            return true;
    for (const auto &shape : m_shapes) {
        if (names(*shape->CondExpr))
            return true;
        for (const auto &pt : shape->Points)
            if (names(*pt->X) || names(*pt->Y))
                return true;
    }
    return false;
}

// Renews labels and shapes on the graph's controls and leaves plots, regions and axes alone, which
// is less work than a full ConfigureControl.
void TQMXXYGraph::RemakeLabelsAndShapes()
{
    // Parts are dropped for all controls before any is made again. DropParts removes a component's
    // parts on every control, so calling it inside the loop below would delete those just made for
    // the previous control. Hidden components are included, so one hidden since the last fill
    // loses its part.
    for (const auto &label : m_labels)
        label->DropParts();
    for (const auto &shape : m_shapes) {
        shape->DropParts();
        // Shapes keep evaluated data between drawings; without this the new part could be made
        // from the old values.
        shape->InvalidateData();
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        QPointer<TQMXXYGraphControl> control = GetControl(i);
        if (!control)
            continue;
        for (const auto &label : m_labels)
            if (label->Visible)
                label->CreateGraphPart(control);
        for (const auto &shape : m_shapes)
            if (shape->Visible && control)
                shape->CreateGraphPart(control);
        // One notice per control, after its labels and shapes are made, and only if the control
        // still exists.
        if (control)
            control->Model()->Changed();
    }
}

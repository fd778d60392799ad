/*
 * Turns the author's points into a list of evaluated coordinates and draws it as scatter parts
 * with marker labels. EvaluatePoints fills a cache that drawing and the line searches share;
 * InvalidateData empties it, and SaveInitialCurve copies it into m_initial, which later changes
 * leave alone. CreateGraphPart evaluates first, then makes one part, or two during an exploration,
 * and then labels the markers. The parts hold no points themselves: their callbacks come back to
 * this plot and choose the current or the initial list by the part's OwnerFlag.
 */
#include "graphing/xy/QMXXYPlotData.h"

#include "graph/KXGraphLabel.h"
#include "graph/KXGraphScatter.h"
#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYGraph.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "graphing/xy/QMXXYInteraction.h"
#include "problem/AttrParsers.h"

#include <cmath>

// ---- polylines on a line ----

namespace {

// Walks the segments with the coordinate `a` (x for PointsAtX) and the
// other coordinate `b`.
template <class A, class B, class Make>
std::vector<TKXGraphPt> pointsAt(const std::vector<TKXGraphPt> &p, double v, A a, B b, Make make)
{
    std::vector<TKXGraphPt> result;
    const size_t n = p.size();
    for (size_t i = 1; i < n; ++i) {
        const double a0 = a(p[i - 1]), a1 = a(p[i]);
        const double b0 = b(p[i - 1]), b1 = b(p[i]);
        // A NaN end fails both this comparison and the one for leftward segments, so the segments
        // next to a gap give nothing.
        if (a1 > a0) {
            // The right end is left to the next segment, so a corner is not answered twice. With
            // (0,0), (2,4), (4,0) and v = 2, the first segment declines and the second gives 4 +
            // (0 - 4) * 0 = 4.
            if ((v >= a0 && v < a1) || (i == n - 1 && v == a1))
                result.push_back(make(v, b0 + (b1 - b0) * ((v - a0) / (a1 - a0))));
        } else if (a1 < a0) {
            // Here a1 is the left end, so interpolation starts from b1. With (4,0), (2,4), (0,0)
            // and v = 2, the first segment answers 4 and the second declines, because 2 is its
            // right end.
            if ((v >= a1 && v < a0) || (i == 1 && v == a0))
                result.push_back(make(v, b1 + (b0 - b1) * ((v - a1) / (a0 - a1))));
        }
        // Equal ends (a segment along the line) or a gap: no single point.
    }
    return result;
}

} // namespace

std::vector<TKXGraphPt> PolylinePointsAtX(const std::vector<TKXGraphPt> &points, double x)
{
    return pointsAt(
        points, x, [](const TKXGraphPt &p) { return p.X; }, [](const TKXGraphPt &p) { return p.Y; },
        [](double v, double w) { return TKXGraphPt{v, w}; });
}

std::vector<TKXGraphPt> PolylinePointsAtY(const std::vector<TKXGraphPt> &points, double y)
{
    return pointsAt(
        points, y, [](const TKXGraphPt &p) { return p.Y; }, [](const TKXGraphPt &p) { return p.X; },
        [](double v, double w) { return TKXGraphPt{w, v}; });
}

// ---- the plot ----

TQMXXYPlotData::TQMXXYPlotData(TQMXXYGraphBase *graph) : TQMXXYPlot(graph) {}

TQMXXYPlotDataPoint *TQMXXYPlotData::AddPoint(int index)
{
    TQMXXYPlotDataPoint *raw = InsertOwned(Points, index, std::make_unique<TQMXXYPlotDataPoint>(this));
    // The cached list no longer matches Points once a point is added.
    InvalidateData();
    return raw;
}

void TQMXXYPlotData::WriteXml(xml::XmlElement &element) const
{
    TQMXXYPlot::WriteXml(element);
    WriteSymbolAttributes(element, Symbols, FillSymbol, SymbolColor, SymbolBackground);
    if (DrawLines)
        element.setAttribute("drawlines", QStringLiteral("1"));
    // The value left out here must equal the fallback in ReadXml: a size of 2 is not written and
    // comes back as 2.
    if (SymbolSize != 2)
        element.setAttribute("symbolsize", QString::number(SymbolSize));
    WriteDataPoints(element, Points);
}

void TQMXXYPlotData::ReadXml(const xml::XmlElement &element)
{
    TQMXXYPlot::ReadXml(element);
    ReadSymbolAttributes(element, Symbols, FillSymbol, SymbolColor, SymbolBackground);
    DrawLines = AttrToBool(element.attribute("drawlines"), false);
    SymbolSize = AttrToInt(element.attribute("symbolsize"), 2);
    // AddPoint appends, so without this a second read would add to the former points.
    Points.clear();
    ReadDataPoints(element, [this] { return AddPoint(); });
    // An element without points calls no AddPoint, so the cached points of the former list are
    // dropped here. The initial curve stays.
    InvalidateData();
}

const std::vector<TKXGraphPt> &TQMXXYPlotData::EvaluatePoints()
{
    if (m_evaluated)
        return m_points;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<TKXGraphPt> points;
    points.reserve(Points.size());
    bool complete = true;
    for (const auto &pt : Points) {
        // One missing coordinate is enough to make the point a gap. The NaN pair keeps its place
        // in the list, so that the neighbours on both sides are not joined.
        if (pt->X->Text().trimmed().isEmpty() || pt->Y->Text().trimmed().isEmpty()) {
            if (points.size() < kMaxExpandedPoints)
                points.push_back({nan, nan});
            continue;
        }
        // An array coordinate can append several points at once, so the limit is checked while
        // expanding. On false the remaining points are skipped and those already collected are
        // kept.
        if (!ExpandPoint(pt->X->Evaluate(), pt->Y->Evaluate(), points, kMaxExpandedPoints)) {
            complete = false;
            break;
        }
    }
    if (!complete && GetGraph())
        GetGraph()->Log(QStringLiteral("[Warning] Data plot of graph %1 has more than %2 points; the rest is not drawn.")
                            .arg(GetGraph()->Name())
                            .arg(kMaxExpandedPoints));
    // The cache is set only after the whole loop has succeeded: if an expression raises,
    // m_evaluated stays false and the next call evaluates again.
    m_points = std::move(points);
    m_evaluated = true;
    return m_points;
}

// A copy, not a reference, because InvalidateData clears the list EvaluatePoints returns. If
// evaluation raises, the former initial curve is kept.
void TQMXXYPlotData::SaveInitialCurve() { m_initial = EvaluatePoints(); }

std::vector<TKXGraphPt> TQMXXYPlotData::GetPointsAtX(bool useInitial, double x)
{
    return PolylinePointsAtX(useInitial ? m_initial : EvaluatePoints(), x);
}

std::vector<TKXGraphPt> TQMXXYPlotData::GetPointsAtY(bool useInitial, double y)
{
    return PolylinePointsAtY(useInitial ? m_initial : EvaluatePoints(), y);
}

TKXGraphScatter *TQMXXYPlotData::MakeScatter(TQMXXYGraphControl *control, bool initial)
{
    auto *scatter = new TKXGraphScatter(control);
    SetupPart(*scatter);
    scatter->OwnerFlag = initial;
    scatter->SetSymbols(Symbols);
    scatter->SetDrawLines(DrawLines);
    scatter->SetSymbolColor(MapColor(SymbolColor));
    scatter->SetSymbolBackground(MapColor(SymbolBackground));
    scatter->SetFillSymbols(FillSymbol);
    scatter->SetSymbolSize(SymbolSize);
    scatter->SetNoClip(Symbols != grNone);
    std::weak_ptr<int> token = Token();
    scatter->OnGetDataValue = [this, token](TKXGraphScatter *sender, int index, TKXGraphPt &pt) {
        // The part can outlive the plot, so the token is tested before anything is read through
        // the captured this.
        if (token.expired())
            return false;
        try {
            const std::vector<TKXGraphPt> &points = sender->OwnerFlag ? m_initial : EvaluatePoints();
            if (index < 0 || size_t(index) >= points.size())
                return false;
            pt = points[size_t(index)];
            // A gap keeps its index but is reported as no point. The range below counts gaps too,
            // so both callbacks number the points alike.
            return !std::isnan(pt.X) && !std::isnan(pt.Y);
        } catch (const std::exception &) {
            return false;
        }
    };
    scatter->OnGetDataRange = [this, token](TKXGraphScatter *sender, int &start, int &npts) {
        start = 0;
        // Set before anything can fail, so that a plot that is gone or an expression that raises
        // leaves an empty range.
        npts = 0;
        if (token.expired())
            return;
        try {
            npts = int((sender->OwnerFlag ? m_initial : EvaluatePoints()).size());
        } catch (const std::exception &) {
        }
    };
    return scatter;
}

void TQMXXYPlotData::AddMarkerLabel(TQMXXYGraphControl *control, const TKXGraphPt &pt, TColor color)
{
    // Needed besides the range test below, since comparisons with NaN are false and would let such
    // a point through.
    if (std::isnan(pt.X) || std::isnan(pt.Y))
        return;
    const TKXGraphAxis *ax = control->Model()->AxisX();
    const TKXGraphAxis *ay = control->Model()->AxisY();
    // A point exactly on an axis limit still gets its label; one beyond it gets none.
    if (pt.X < ax->GetMinimum() || pt.X > ax->GetMaximum() || pt.Y < ay->GetMinimum() || pt.Y > ay->GetMaximum())
        return;
    auto *label = new TKXGraphLabel(control);
    label->SetLocationUnits(PlotCoords);
    label->SetLocationX(pt.X);
    label->SetLocationY(pt.Y);
    label->SetSymbolColor(color);
    label->SetSymbolBackground(color);
    label->SetSymbol(grCircle);
    label->SetSymbolSize(3);
    label->SetExtendToXAxis(true);
    label->SetExtendToYAxis(true);
    label->SetLabelXAxis(true);
    label->SetLabelYAxis(true);
    label->SetOnTop(true);
}

void TQMXXYPlotData::MarkPoints(TQMXXYGraphControl *control, const std::vector<TKXGraphPt> &points,
                                const TQMXPlotMarker &marker, bool useInitial)
{
    for (const TKXGraphPt &q : points) {
        if (!marker.SourcePlot) {
            AddMarkerLabel(control, q, marker.Color);
            continue;
        }
        std::vector<TKXGraphPt> carried;
        // The first letter of the link names the source coordinate, the second the coordinate of
        // this curve it is looked up on. For a source point (3, 5), kind 0 looks at x = 3, kind 1
        // at y = 5, kind 2 at y = 3 and the default at x = 5.
        switch (marker.LinkKind) {
        case 0: carried = GetPointsAtX(useInitial, q.X); break;
        case 1: carried = GetPointsAtY(useInitial, q.Y); break;
        case 2: carried = GetPointsAtY(useInitial, q.X); break;
        default: carried = GetPointsAtX(useInitial, q.Y); break;
        }
        for (const TKXGraphPt &p : carried)
            AddMarkerLabel(control, p, marker.Color);
    }
}

namespace {
// The hint with a text appended on a line of its own.
void appendHint(QString &hint, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!hint.isEmpty())
        hint += QStringLiteral("\r\n");
    hint += text;
}
} // namespace

void TQMXXYPlotData::CreateGraphPart(TQMXXYGraphControl *control)
{
    // Evaluated here so that an error in a point's expression reaches the caller; the callbacks of
    // the parts would swallow it and draw nothing.
    EvaluatePoints();
    auto *graph = qobject_cast<TQMXXYGraph *>(GetGraph());
    // While an exploration runs, the curve as it is now is drawn in the
    // shift colour over the curve as it was, each hint telling its values.
    const bool shifted = graph && graph->InteractionStarted() && !m_initial.empty();
    TQMXXYInteraction *interaction = Interaction();
    if (shifted) {
        TKXGraphScatter *current = MakeScatter(control, false);
        // MakeScatter has already set the plot's own symbol colours, so the shift colour must come
        // after it. The initial part keeps the plot's colours.
        const TColor color = MapColor(ShiftColor);
        current->SetColor(color);
        current->SetSymbolColor(color);
        current->SetSymbolBackground(color);
        TKXGraphScatter *initial = MakeScatter(control, true);
        if (interaction) {
            appendHint(current->Hint, interaction->CurrentText);
            appendHint(initial->Hint, interaction->InitialText);
        }
    } else {
        MakeScatter(control, false);
    }
    for (int i = 0; i < GetMarkerCount(); ++i) {
        const TQMXPlotMarker &marker = GetMarker(i);
        // A linked marker's value is looked up on the source curve first; MarkPoints then carries
        // the points found over to this one.
        TQMXXYPlot *source = marker.SourcePlot ? marker.SourcePlot : this;
        for (bool useInitial : {false, true}) {
            // Without a shifted curve just the current points are marked; false comes first in the
            // list, so they are done by now.
            if (useInitial && !shifted)
                break;
            const std::vector<TKXGraphPt> q = marker.Axis == 0 ? source->GetPointsAtX(useInitial, marker.Value)
                                                               : source->GetPointsAtY(useInitial, marker.Value);
            MarkPoints(control, q, marker, useInitial);
        }
    }
}

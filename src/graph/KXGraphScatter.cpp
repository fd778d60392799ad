/*
 * Turns indexed data points into polylines and symbols and keeps what was drawn for hit tests.
 * Draw asks GetDataRange for the index span and GetDataValue for each index in it; both choose
 * between the stored list and the owner's handlers by StoreData. Converted points gather in a run
 * that ends at a missing index. The runs of a visible drawing stay in m_runs, which DistanceTo
 * reads, so distances refer to the last drawing and not to data changed since.
 */
#include "graph/KXGraphScatter.h"

#include "graph/KXGRUtils.h"

#include <cmath>

namespace {
constexpr float kLineWidth = 1.2f;
constexpr double kRangeSlack = 1e-6;
} // namespace

void TKXGraphScatter::AddPoint(int index, double x, double y)
{
    if (!m_data)
        m_data = std::make_unique<TKXObjectList<TKXGraphDataPoint>>();
    auto point = std::make_unique<TKXGraphDataPoint>(TKXGraphDataPoint{x, y});
    if (index < 0)
        m_data->Add(std::move(point));
    else
        m_data->Insert(index, std::move(point));
}

void TKXGraphScatter::GetDataRange(int &start, int &npts)
{
    start = 0;
    npts = 0;
    if (StoreData) {
        npts = m_data ? m_data->Count() : 0;
        return;
    }
    // Without a handler the range stays 0 to 0, which Draw treats as empty.
    if (OnGetDataRange)
        OnGetDataRange(this, start, npts);
}

bool TKXGraphScatter::GetDataValue(int index, TKXGraphPt &pt)
{
    pt = TKXGraphPt{};
    if (StoreData) {
        if (!m_data || index < 0 || index >= m_data->Count())
            return false;
        const TKXGraphDataPoint *p = m_data->Items(index);
        pt = TKXGraphPt{p->X, p->Y};
        return true;
    }
    if (!OnGetDataValue)
        return false;
    bool ok = false;
    try {
        ok = OnGetDataValue(this, index, pt);
    } catch (...) {
        // A handler that throws costs only its own index: Draw sees a gap there and goes on.
        return false;
    }
    // A coordinate that is not a number is no point.
    return ok && !std::isnan(pt.X) && !std::isnan(pt.Y);
}

void TKXGraphScatter::Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor)
{
    // The mask drawing of the region pass keeps nothing: the runs are those
    // of the visible drawing.
    if (!maskOnly)
        m_runs.clear();
    // The runs are already cleared here, so a hidden or detached plot keeps none and DistanceTo
    // gives -1. A mask drawing goes on even when the plot is hidden.
    if (!GetGraph() || !(GetVisible() || maskOnly))
        return;
    int start = 0, npts = 0;
    try {
        GetDataRange(start, npts);
    } catch (...) {
        return;
    }
    if (npts <= start)
        return;

    const TColor32 color = maskOnly ? maskColor : Color32FromColor(GetColor());
    const float width = maskOnly || UseThinLine ? 0.0f : kLineWidth;
    const TKXGRLineStyle style = maskOnly ? grSolid : GetLineStyle();
    // The mask needs connected outlines to bound fills, so it draws lines even for a plot that
    // shows symbols alone.
    const bool lines = m_drawLines || maskOnly;
    const bool symbols = !maskOnly && m_symbols != grNone;

    const TKXGraphAxis *ax = GetXAxis();
    const TKXGraphAxis *ay = GetGraph()->AxisY();
    const auto inRange = [&](const TKXGraphPt &p) {
        return p.X >= ax->GetMinimum() - kRangeSlack && p.X <= ax->GetMaximum() + kRangeSlack &&
               p.Y >= ay->GetMinimum() - kRangeSlack && p.Y <= ay->GetMaximum() + kRangeSlack;
    };

    TArrayOfFixedPoint run;
    const auto flush = [&] {
        if (run.empty())
            return;
        DrawPolyline(bmp, run, color, style, width);
        if (!maskOnly)
            m_runs.push_back(std::move(run));
        // A moved-from vector has unspecified contents; clearing makes it a known empty run again.
        run.clear();
    };
    TArrayOfFixedPoint points;       // every returned point, for the symbols
    std::vector<bool> pointsInRange; // which of them get a symbol
    bool gap = true;
    for (int i = start; i < npts; ++i) {
        TKXGraphPt pt;
        if (!GetDataValue(i, pt)) {
            gap = true;
            continue;
        }
        const TFixedPoint fp{XToFixed(pt.X), YToFixed(pt.Y)};
        if (lines) {
            // With points at 0, 1, 3 and 4 and none at 2, the flush at 3 ends run {0, 1} and
            // starts {3, 4}.
            if (gap)
                flush();
            run.push_back(fp);
        }
        gap = false;
        if (symbols) {
            points.push_back(fp);
            pointsInRange.push_back(inRange(pt));
        }
    }
    if (lines)
        flush();
    if (!symbols)
        return;
    const TColor32 outline = Color32FromColor(m_symbolColor);
    const TColor32 fill = Color32FromColor(m_symbolBackground);
    for (size_t i = 0; i < points.size(); ++i)
        if (pointsInRange[i])
            DrawSymbol(bmp, m_symbols, points[i].X, points[i].Y, outline, fill, m_fillSymbols, m_symbolSize);
    // Without lines no run was flushed, so the points themselves become the one kept run,
    // including those out of range that got no symbol.
    if (!m_drawLines)
        m_runs.push_back(std::move(points));
}

double TKXGraphScatter::DistanceTo(int x, int y)
{
    double best = -1;
    const auto consider = [&best](double d) {
        if (std::isfinite(d) && (best < 0 || d < best))
            best = d;
    };
    for (const TArrayOfFixedPoint &run : m_runs) {
        if (m_drawLines) {
            // A run of a single point has no segment and adds no distance.
            for (size_t i = 1; i < run.size(); ++i)
                consider(PointSegmentDistance(x, y, false, FixedToDouble(run[i - 1].X), FixedToDouble(run[i - 1].Y),
                                              FixedToDouble(run[i].X), FixedToDouble(run[i].Y)));
        } else {
            for (const TFixedPoint &p : run)
                consider(std::hypot(x - FixedToDouble(p.X), y - FixedToDouble(p.Y)));
        }
    }
    return best;
}

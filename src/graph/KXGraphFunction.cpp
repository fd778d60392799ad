#include "graph/KXGraphFunction.h"

#include "graph/KXGRUtils.h"

#include <cmath>

namespace {

constexpr int kBisectionSteps = 50;
constexpr int kWalkSteps = 10;
constexpr int kArrowSize = 10;
// Parametric curves take the owner's sample count; a count beyond this is
// cut to it, so a mistaken count cannot exhaust memory or time.
constexpr int kMaxSamples = 1000000;

// One drawing of a function: the pen, the slope kept for the asymptote
// test, and the first two and last two points drawn (for the arrow heads).
class Tracer
{
public:
    Tracer(TKXGraphFunction &f, Bitmap32 &bmp, double delta) : m_f(f), m_bmp(bmp), m_delta(delta)
    {
    }

    TFixedPoint fixedOf(const TKXGraphPt &p) const { return TFixedPoint{m_f.XToFixed(p.X), m_f.YToFixed(p.Y)}; }
    void moveTo(const TKXGraphPt &p)
    {
        const TFixedPoint q = fixedOf(p);
        MoveToFixed(m_bmp, q.X, q.Y);
    }
    void lineTo(const TKXGraphPt &p)
    {
        const TFixedPoint q = fixedOf(p);
        LineToFixed(m_bmp, q.X, q.Y);
    }
    // A line that is never skipped, so the outline reaches its end.
    void plainLineTo(const TKXGraphPt &p, bool includeEnd)
    {
        const TFixedPoint q = fixedOf(p);
        const TFixedPoint pen = m_bmp.penPos();
        m_bmp.lineFS(pen.X, pen.Y, q.X, q.Y, includeEnd);
        m_bmp.moveToF(q.X, q.Y);
    }

    // Keeps the first two and the last two points drawn. A point within a
    // pixel of the last one replaces it instead of being added, so the
    // arrow heads always get a direction (a bisected end often lies a hair
    // from the sample before it).
    void record(const TKXGraphPt &p)
    {
        const TFixedPoint q = fixedOf(p);
        if (m_count > 0 && std::abs(q.X - m_last[1].X) < FixedOne && std::abs(q.Y - m_last[1].Y) < FixedOne) {
            if (m_count >= 2)
                m_last[1] = q;
            return;
        }
        if (m_count < 2)
            m_first[m_count] = q;
        m_last[0] = m_count == 0 ? q : m_last[1];
        m_last[1] = q;
        ++m_count;
    }

    // Bisects between a defined and an undefined parameter; `best` receives
    // the defined point nearest to the boundary (unchanged when none).
    void bisect(double definedT, double undefinedT, TKXGraphPt &best)
    {
        const double eps = std::max(std::max(std::fabs(definedT), std::fabs(undefinedT)) * 1e-9, 1e-9);
        for (int i = 0; i < kBisectionSteps && !(std::fabs(definedT - undefinedT) <= eps); ++i) {
            const double mid = (definedT + undefinedT) / 2;
            TKXGraphPt m;
            if (m_f.GetValue(mid, m)) {
                definedT = mid;
                best = m;
            } else {
                undefinedT = mid;
            }
        }
    }

    // Defined at t after an undefined sample at t0.
    void startRun(double t0, double t, const TKXGraphPt &pt)
    {
        TKXGraphPt best = pt;
        bisect(t, t0, best);
        moveTo(best);
        lineTo(pt);
        record(best);
        record(pt);
    }

    // Undefined at t after a defined sample p at t0.
    void finishRun(double t0, const TKXGraphPt &p, double t)
    {
        TKXGraphPt best = p;
        bisect(t0, t, best);
        lineTo(best);
        record(best);
    }

    bool asymptoteBreak(double t0, const TKXGraphPt &p, double t, const TKXGraphPt &c);

    void drawArrows(TColor32 color, bool begin, bool end)
    {
        if (m_count == 0 || !(begin || end))
            return;
        TFixedPoint first0 = m_first[0], first1 = m_count >= 2 ? m_first[1] : m_first[0];
        TFixedPoint last0 = m_count >= 2 ? m_last[0] : m_first[0], last1 = m_count >= 2 ? m_last[1] : m_first[0];
        if (begin)
            DrawArrowHead(m_bmp, first1, first0, color, kArrowSize);
        if (end)
            DrawArrowHead(m_bmp, last0, last1, color, kArrowSize);
    }

private:
    static double slope(const TKXGraphPt &from, const TKXGraphPt &to) { return (to.Y - from.Y) / (to.X - from.X); }
    bool probe(double t1, double t2, TKXGraphPt &pt) { return m_f.GetValue(t1, pt) || m_f.GetValue(t2, pt); }
    // Whether q lies beyond the bound of the plot in the direction of travel.
    bool beyond(const TKXGraphPt &q, bool xGrows, bool yGrows) const
    {
        const TKXGraphAxis *ax = m_f.GetXAxis();
        const TKXGraphAxis *ay = m_f.GetYAxis();
        const bool outX = xGrows ? q.X > ax->GetMaximum() : q.X < ax->GetMinimum();
        const bool outY = yGrows ? q.Y > ay->GetMaximum() : q.Y < ay->GetMinimum();
        return outX || outY;
    }

    TKXGraphFunction &m_f;
    Bitmap32 &m_bmp;
    double m_delta;
    double m_keptSlope = 0;
    int m_count = 0;
    TFixedPoint m_first[2];
    TFixedPoint m_last[2];
};

// A jump across a vertical asymptote: the curve runs the same way just
// before p and just after c, while the step from p to c runs the other way.
// Each branch is then continued to beyond the edge of the plot, and the
// step itself is not drawn.
bool Tracer::asymptoteBreak(double t0, const TKXGraphPt &p, double t, const TKXGraphPt &c)
{
    if (c.X == p.X)
        return false;
    const double s = slope(p, c);
    const auto noBreak = [&] {
        m_keptSlope = s;
        return false;
    };
    if (s * m_keptSlope >= 0)
        return noBreak();
    TKXGraphPt a, b;
    if (!probe(t0 - m_delta * 0.001, t0 - m_delta * 0.002, a))
        return noBreak();
    const double l = slope(a, p);
    if (!(l * m_keptSlope > 0))
        return noBreak();
    if (!probe(t + m_delta * 0.001, t + m_delta * 0.002, b))
        return noBreak();
    if (!(l * slope(c, b) > 0))
        return noBreak();

    // Near side: walk from p towards c until the curve leaves the plot.
    {
        const bool xGrows = p.X > a.X, yGrows = p.Y > a.Y;
        TKXGraphPt q = p;
        for (int k = 0; k < kWalkSteps; ++k) {
            if (k > 0)
                m_f.GetValue(t0 + k / 10.0 * (t - t0), q); // used even when undefined
            if (beyond(q, xGrows, yGrows)) {
                lineTo(q);
                record(q);
                break;
            }
        }
    }
    // Far side: walk from c back towards p until the curve leaves the plot,
    // and start the next branch there. Without such a point the next branch
    // starts at c, so the two branches are never joined.
    {
        const bool xGrows = c.X > b.X, yGrows = c.Y > b.Y;
        TKXGraphPt q = c;
        bool found = false;
        for (int k = 0; k < kWalkSteps && !found; ++k) {
            if (k > 0)
                m_f.GetValue(t - k / 10.0 * (t - t0), q);
            found = beyond(q, xGrows, yGrows);
        }
        moveTo(found ? q : c);
        if (found) {
            lineTo(c);
            record(q);
            record(c);
        }
    }
    m_keptSlope = 0;
    return true;
}

// Restores the solid pen of the bitmap when the drawing ends, also on error.
struct SolidPenOnExit
{
    Bitmap32 &bmp;
    TColor32 color;
    ~SolidPenOnExit() { ApplyLineStyle(bmp, grSolid, color); }
};

} // namespace

void TKXGraphFunction::GetRange(double &tMin, double &tMax, int &n)
{
    tMin = -std::numeric_limits<double>::infinity();
    tMax = std::numeric_limits<double>::infinity();
    n = 100;
    if (OnGetFuncRange) {
        try {
            OnGetFuncRange(this, tMin, tMax, n);
        } catch (...) {
            n = 0; // nothing is drawn
            return;
        }
    }
    if (!GetGraph())
        return;
    switch (m_functionType) {
    case ftFofX:
        tMin = std::max(tMin, GetXAxis()->GetMinimum());
        tMax = std::min(tMax, GetXAxis()->GetMaximum());
        n = std::abs(XToPixel(tMax) - XToPixel(tMin)) + 1;
        break;
    case ftFofY:
        tMin = std::max(tMin, GetYAxis()->GetMinimum());
        tMax = std::min(tMax, GetYAxis()->GetMaximum());
        n = std::abs(YToPixel(tMax) - YToPixel(tMin)) + 1;
        break;
    case ftFofT:
        n = std::min(n, kMaxSamples);
        break;
    }
}

bool TKXGraphFunction::GetValue(double t, TKXGraphPt &pt)
{
    pt = TKXGraphPt{};
    if (m_functionType == ftFofX)
        pt.X = t;
    else if (m_functionType == ftFofY)
        pt.Y = t;
    if (!OnGetFuncValue)
        return false;
    bool ok = false;
    try {
        ok = OnGetFuncValue(this, t, pt);
    } catch (...) {
        return false;
    }
    return ok && !std::isnan(pt.X) && !std::isnan(pt.Y);
}

void TKXGraphFunction::Draw(Bitmap32 &bmp, bool maskOnly, TColor32 maskColor)
{
    if (!GetGraph() || !(GetVisible() || maskOnly))
        return;
    double tMin, tMax;
    int n;
    GetRange(tMin, tMax, n);
    if (n < 2 || !std::isfinite(tMin) || !std::isfinite(tMax))
        return;
    const double delta = (tMax - tMin) / (n - 1);
    m_samplePixels.assign(size_t(n), QPoint(kUndefinedPixel, kUndefinedPixel));

    const TColor32 color = maskOnly ? maskColor : Color32FromColor(GetColor());
    ApplyLineStyle(bmp, maskOnly ? grSolid : GetLineStyle(), color);
    bmp.resetStippleCounter();
    SolidPenOnExit restore{bmp, color};

    Tracer tracer(*this, bmp, delta);
    bool runOpen = false;
    double prevT = tMin;
    TKXGraphPt prev;
    for (int i = 0; i < n; ++i) {
        const double t = tMin + delta * i;
        TKXGraphPt pt;
        const bool ok = GetValue(t, pt);
        if (ok)
            m_samplePixels[size_t(i)] = QPoint(XToPixel(pt.X), YToPixel(pt.Y));
        if (!ok) {
            if (runOpen)
                tracer.finishRun(prevT, prev, t);
            runOpen = false;
        } else if (!runOpen) {
            // A lone defined last sample is not drawn.
            if (i < n - 1) {
                if (i == 0) {
                    tracer.moveTo(pt);
                    tracer.record(pt);
                } else {
                    tracer.startRun(prevT, t, pt);
                }
                runOpen = true;
            }
        } else if (!(m_checkAsymptote && tracer.asymptoteBreak(prevT, prev, t, pt))) {
            if (maskOnly && i == n - 1)
                tracer.plainLineTo(pt, false);
            else
                tracer.lineTo(pt);
            tracer.record(pt);
        }
        prevT = t;
        prev = pt;
    }
    // The outline of a curve that runs to its last sample reaches that pixel.
    if (maskOnly && runOpen)
        tracer.plainLineTo(prev, true);
    tracer.drawArrows(color, m_arrowBegin, m_arrowEnd);
}

double TKXGraphFunction::DistanceTo(int x, int y)
{
    double best = -1;
    for (size_t i = 1; i < m_samplePixels.size(); ++i) {
        const QPoint a = m_samplePixels[i - 1], b = m_samplePixels[i];
        if (a.x() == kUndefinedPixel || b.x() == kUndefinedPixel)
            continue;
        const double d = PointSegmentDistance(x, y, false, a.x(), a.y(), b.x(), b.y());
        if (std::isfinite(d) && (best < 0 || d < best))
            best = d;
    }
    return best;
}

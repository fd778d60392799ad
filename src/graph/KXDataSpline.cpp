/*
 * Evaluates a cubic spline through stored points and works out its coefficients on demand. Changes
 * to the points or the type only set m_dirty; the next ValueAt runs Update, which checks the order
 * of the x values and lets SolveSystem find the quadratic coefficients, from which the others
 * follow. FindPiece then selects the polynomial to evaluate. The x values must already run in one
 * direction, rising or falling, as evaluation does not sort them.
 */
#include "graph/KXDataSpline.h"

#include "utils/KXErrors.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isZero(double v, double eps = 1e-12)
{
    return std::fabs(v) <= eps;
}

} // namespace

void TKXDataSpline::AddPoint(const TKXGraphPt &p)
{
    // Grow in steps of ten entries, as the points are usually added one by one.
    if (m_x.size() == m_x.capacity()) {
        m_x.reserve(m_x.size() + 10);
        m_y.reserve(m_y.size() + 10);
    }
    m_x.push_back(p.X);
    m_y.push_back(p.Y);
    m_dirty = true;
}

void TKXDataSpline::SetSplineType(int type)
{
    if (type < 0 || type > 5 || type == m_type)
        return;
    m_type = type;
    m_dirty = true;
}

TKXGraphPt TKXDataSpline::GetPoint(int index) const
{
    if (index < 0 || index >= Count())
        RaiseRangeError();
    return TKXGraphPt{m_x[size_t(index)], m_y[size_t(index)]};
}

void TKXDataSpline::SortPoints()
{
    const int n = Count();
    const auto before = [this](int i, int j) {
        if (std::fabs(m_x[size_t(i)] - m_x[size_t(j)]) <= 1e-8)
            return m_y[size_t(i)] < m_y[size_t(j)];
        return m_x[size_t(i)] < m_x[size_t(j)];
    };
    // Shell sort with a shrinking gap, 3 and then 1 for eight points. Both arrays are swapped
    // together, because a point is just the pair of values at one index.
    for (int gap = (n - 1) / 2; gap >= 1; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            for (int j = i - gap; j >= 0 && before(j + gap, j); j -= gap) {
                std::swap(m_x[size_t(j)], m_x[size_t(j + gap)]);
                std::swap(m_y[size_t(j)], m_y[size_t(j + gap)]);
            }
        }
    }
    // Gaps start at (n - 1) div 2, which leaves two points unsorted.
    if (n == 2 && before(1, 0)) {
        std::swap(m_x[0], m_x[1]);
        std::swap(m_y[0], m_y[1]);
    }
    m_dirty = true;
}

// Finds c for each point, half the second derivative there, from a tridiagonal system. Update must
// first rule out steps of zero width, which slope divides by, and fewer than three points for
// types 4 and 5. With natural ends and the points (0,0), (1,1), (2,0) the middle row reads 4c =
// 3(-1 - 1), so c is 0, -1.5, 0.
void TKXDataSpline::SolveSystem(std::vector<double> &c) const
{
    const int n = Count(), m = n - 1;
    const auto h = [this](int i) { return m_x[size_t(i) + 1] - m_x[size_t(i)]; };
    const auto slope = [&](int i) { return (m_y[size_t(i) + 1] - m_y[size_t(i)]) / h(i); };
    // The rows start as c = 0, which is the natural end condition.
    std::vector<double> sub(size_t(n), 0), diag(size_t(n), 1), sup(size_t(n), 0), rhs(size_t(n), 0);
    for (int i = 1; i < m; ++i) {
        sub[size_t(i)] = h(i - 1);
        diag[size_t(i)] = 2 * (h(i - 1) + h(i));
        sup[size_t(i)] = h(i);
        rhs[size_t(i)] = 3 * (slope(i) - slope(i - 1));
    }
    int first = 0, last = m;
    if (m_type <= 3) {
        if (m_type == 1 || m_type == 3) {
            // States that the first piece leaves with slope m_startSlope: (2 c0 + c1) h / 3 =
            // slope - m_startSlope, multiplied by 1.5.
            diag[0] = h(0);
            sup[0] = h(0) / 2;
            rhs[0] = 1.5 * (slope(0) - m_startSlope);
        }
        if (m_type == 2 || m_type == 3) {
            sub[size_t(m)] = h(m - 1);
            diag[size_t(m)] = 2 * h(m - 1);
            rhs[size_t(m)] = 3 * (m_endSlope - slope(m - 1));
        }
    } else {
        // The run-out types solve without the end rows and put the end rule into the neighbouring
        // ones: with c0 = c1, h0 c0 + 2(h0 + h1) c1 becomes (3 h0 + 2 h1) c1. The ends are filled
        // in after the solve.
        first = 1;
        last = m - 1;
        if (m == 2) {
            // One row: both run-out rules hold for a constant c.
            diag[1] = 3 * (h(0) + h(1));
            sub[1] = sup[1] = 0;
        } else if (m_type == 4) {
            diag[1] = 3 * h(0) + 2 * h(1);
            diag[size_t(m - 1)] = 2 * h(m - 2) + 3 * h(m - 1);
        } else {
            diag[1] = 4 * h(0) + 2 * h(1);
            sup[1] = h(1) - h(0);
            sub[size_t(m - 1)] = h(m - 2) - h(m - 1);
            diag[size_t(m - 1)] = 2 * h(m - 2) + 4 * h(m - 1);
        }
    }
    for (int k = first + 1; k <= last; ++k) {
        const double prev = diag[size_t(k - 1)];
        const double factor = isZero(prev) ? 0 : sub[size_t(k)] / prev;
        if (std::fabs(factor) > 1e-20) {
            diag[size_t(k)] -= factor * sup[size_t(k - 1)];
            rhs[size_t(k)] -= factor * rhs[size_t(k - 1)];
        }
    }
    c.assign(size_t(n), 0);
    for (int k = last; k >= first; --k) {
        const double next = k < last ? c[size_t(k + 1)] : 0;
        c[size_t(k)] = isZero(diag[size_t(k)]) ? 0 : (rhs[size_t(k)] - sup[size_t(k)] * next) / diag[size_t(k)];
    }
    if (m_type == 4) {
        c[0] = c[1];
        c[size_t(m)] = c[size_t(m - 1)];
    } else if (m_type == 5) {
        c[0] = m == 2 ? c[1] : 2 * c[1] - c[2];
        c[size_t(m)] = m == 2 ? c[1] : 2 * c[size_t(m - 1)] - c[size_t(m - 2)];
    }
}

void TKXDataSpline::Update()
{
    // Cleared before the early returns, so points without a curve are not examined again at each
    // ValueAt; an empty m_coef then stands for "no curve".
    m_dirty = false;
    ++m_updates;
    m_coef.clear();
    m_hint = 0;
    const int n = Count();
    m_increasing = n > 0 && m_x.back() > m_x.front();
    m_monotonic = true;
    for (int i = 1; i < n && m_monotonic; ++i)
        m_monotonic = m_increasing ? m_x[size_t(i)] >= m_x[size_t(i - 1)] : m_x[size_t(i)] <= m_x[size_t(i - 1)];
    if (!m_monotonic || n == 0)
        return;
    // The run-out ends need three points; with fewer there is no curve.
    if (m_type >= 4 && n < 3)
        return;
    m_coef.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_coef[size_t(i)].a = m_y[size_t(i)];
    if (n == 1)
        return;
    const int m = n - 1;
    const auto h = [this](int i) { return m_x[size_t(i) + 1] - m_x[size_t(i)]; };
    bool repeated = false;
    for (int i = 0; i < m; ++i)
        repeated = repeated || isZero(h(i));
    if (repeated) {
        // No smooth curve through a repeated x: near-vertical strokes.
        m_coef[0].b = 1e10;
        // The sign flips after a step of real width and holds across a repeat: x = 0, 1, 1, 2
        // gives b = 1e10, -1e10, -1e10, 1e10.
        for (int i = 1; i < n; ++i)
            m_coef[size_t(i)].b = isZero(h(i - 1)) ? m_coef[size_t(i - 1)].b : -m_coef[size_t(i - 1)].b;
        return;
    }
    std::vector<double> c;
    SolveSystem(c);
    for (int i = 0; i < n; ++i)
        m_coef[size_t(i)].c = c[size_t(i)];
    m_coef[0].b = (m_y[1] - m_y[0]) / h(0) - (2 * c[0] + c[1]) * h(0) / 3;
    for (int i = 1; i < n; ++i)
        m_coef[size_t(i)].b = m_coef[size_t(i - 1)].b + (c[size_t(i - 1)] + c[size_t(i)]) * h(i - 1);
    for (int i = 0; i < m; ++i)
        m_coef[size_t(i)].d = (c[size_t(i + 1)] - c[size_t(i)]) / (3 * h(i));
}

// Tries the piece of the last call and its neighbours before a binary search, which saves work
// when a curve is traced in small steps. An x beyond the ends gets piece 0 or n - 2; fewer than
// two points give -1.
int TKXDataSpline::FindPiece(double x)
{
    const int n = Count();
    if (n < 2)
        return -1;
    const auto contains = [&](int i) {
        if (i < 0 || i > n - 2)
            return false;
        const double x0 = m_x[size_t(i)], x1 = m_x[size_t(i + 1)];
        return m_increasing ? (x0 <= x && x < x1) : (x0 >= x && x > x1);
    };
    int piece = -1;
    for (const int i : {m_hint, m_hint - 1, m_hint + 1}) {
        if (contains(i)) {
            piece = i;
            break;
        }
    }
    if (piece < 0) {
        int low = 0, high = n - 2;
        while (low < high) {
            const int mid = (low + high) / 2;
            const double next = m_x[size_t(mid + 1)];
            if (m_increasing ? x < next : x > next)
                high = mid;
            else
                low = mid + 1;
        }
        piece = low;
    }
    // Among equal x values the first piece wins: x = 1 in 0, 1, 1, 2 moves from piece 2 to piece 1
    // and yields the first of the two y values.
    while (piece > 0 && m_x[size_t(piece - 1)] == m_x[size_t(piece)])
        --piece;
    m_hint = piece;
    return piece;
}

double TKXDataSpline::ValueAt(double x)
{
    if (m_dirty)
        Update();
    if (!m_monotonic || m_coef.empty())
        return kNaN;
    const double last = m_x.back();
    // Pieces exclude their far end, so the last x is answered from its point directly. For a
    // single point this is the one x that has a value.
    if (x == last || std::fabs(x - last) <= 1e-12 * std::max(std::fabs(x), std::fabs(last)))
        return m_y.back();
    const int piece = FindPiece(x);
    if (piece < 0 || piece >= int(m_coef.size()))
        return kNaN;
    const Coef &k = m_coef[size_t(piece)];
    const double t = x - m_x[size_t(piece)];
    return ((k.d * t + k.c) * t + k.b) * t + k.a;
}

#include "graph/KXNumberLinePlot.h"

#include "graph/KXFormatFloat.h"
#include "graph/KXGRUtils.h"
#include "graph/KXVectorDraw.h"

#include <QPainter>
#include <utility>

namespace {

// Ends within this distance of an axis end count as on it.
constexpr double kEndTolerance = 1e-8;
// The bar runs on this far past the axis end under an arrow.
constexpr int kArrowRun = 10;

TFixedPoint at(double x, double y) { return FixedPoint(x, y); }

// The bar's rows [row - 2, row + 2] from column x1 to x2, both included.
void fillBar(Bitmap32 &bmp, int x1, int x2, int row, TColor32 color)
{
    if (x2 < x1)
        return;
    const int h = TKXNumberLinePlot::kHalfWidth;
    bmp.painter().fillRect(QRect(x1, row - h, x2 - x1 + 1, 2 * h + 1), ToQColor(color));
}

// The arrow past an axis end at column a: the bar over ten more columns
// and a head whose tip lies 15 pixels beyond the end (dir +1 right, -1 left).
void drawArrow(Bitmap32 &bmp, int a, int row, int dir, TColor32 color)
{
    if (dir > 0)
        fillBar(bmp, a, a + kArrowRun - 1, row, color);
    else
        fillBar(bmp, a - kArrowRun + 1, a, row, color);
    const TArrayOfFixedPoint head = {FixedPointI(a + 15 * dir, row), FixedPointI(a + 4 * dir, row - 5),
                                     FixedPointI(a + 9 * dir, row), FixedPointI(a + 4 * dir, row + 6)};
    DrawPolygon(bmp, head, color, DrawFlags::FillAA, true, 0);
}

// "(" or ")" at (x, y): a closed smooth curve; open is the side it opens to.
void drawParen(Bitmap32 &bmp, double x, double y, bool opening, TColor32 color)
{
    const double s = opening ? 1 : -1;
    const TArrayOfArrayOfFixedPoint curve = {
        {at(x + 2 * s, y + 7.5), at(x - 1 * s, y), at(x + 2 * s, y - 7.5), at(x, y)}};
    DrawSmoothCurves(bmp, curve, color, 0.3, true, DrawFlags::FillWithEdge);
}

// "[" or "]" at (x, y).
void drawBracket(Bitmap32 &bmp, double x, double y, bool opening, TColor32 color)
{
    const double s = opening ? 1 : -1;
    const TArrayOfFixedPoint shape = {at(x + 2.5 * s, y + 7.5), at(x - 0.3 * s, y + 7.5), at(x - 0.3 * s, y - 7.5),
                                      at(x + 2.5 * s, y - 7.5), at(x + 0.3 * s, y - 7.5), at(x + 0.3 * s, y + 7.5)};
    DrawPolygon(bmp, shape, color, DrawFlags::FillWithEdge, true, 0);
}

} // namespace

TKXNumberLinePlot::TKXNumberLinePlot(QObject *owner) : TKXGraphCustomPlot(owner) { SetColor(Colors::clBlue); }

QString TKXNumberLinePlot::LabelText(double value) { return FormatFloat(QStringLiteral("##0.##"), value); }

TKXNumberLinePlot::Geometry TKXNumberLinePlot::Measure() const
{
    Geometry g;
    TKXGraphAxis *axis = GetXAxis();
    g.Row = YToPixel(0);
    // The smaller end keeps the style and label flag of the property it
    // came from.
    g.Left = {m_minimum, 0, m_minStyle, m_minLabel, false};
    g.Right = {m_maximum, 0, m_maxStyle, m_maxLabel, false};
    if (m_minimum > m_maximum)
        std::swap(g.Left, g.Right);
    const double lo = g.Left.Value, hi = g.Right.Value;
    const double axisMin = axis->GetMinimum(), axisMax = axis->GetMaximum();
    if (lo < axisMin - kEndTolerance) {
        g.Left.Pixel = XToPixel(axisMin);
        g.Left.Style = nlptNone;
        g.Left.Arrow = !(hi < axisMin - kEndTolerance);
    } else {
        g.Left.Pixel = XToPixel(lo);
    }
    if (hi > axisMax + kEndTolerance) {
        g.Right.Pixel = XToPixel(axisMax);
        g.Right.Style = nlptNone;
        g.Right.Arrow = !(lo > axisMax + kEndTolerance);
    } else {
        g.Right.Pixel = XToPixel(hi);
    }
    return g;
}

void TKXNumberLinePlot::Draw(Bitmap32 &bmp, bool, TColor32)
{
    graph::GraphModel *graph = GetGraph();
    if (!graph)
        return;
    const Geometry g = Measure();
    const TColor32 color = Color32FromColor(GetColor());
    const TColor32 back = Color32FromColor(graph->GetPlotColor());
    if (m_showLine) {
        fillBar(bmp, g.Left.Pixel, g.Right.Pixel, g.Row, color);
        if (g.Left.Arrow)
            drawArrow(bmp, g.Left.Pixel, g.Row, -1, color);
        if (g.Right.Arrow)
            drawArrow(bmp, g.Right.Pixel, g.Row, 1, color);
    }
    bmp.setFont(GetXAxis()->GetLabelFont());
    // An end past the axis has lost its mark (and its label) in Measure.
    drawEnd(bmp, g.Left, true, g.Row, color, back);
    drawEnd(bmp, g.Right, false, g.Row, color, back);
}

void TKXNumberLinePlot::drawEnd(Bitmap32 &bmp, const Geometry::End &end, bool left, int row, TColor32 color,
                                TColor32 back)
{
    if (end.Style == nlptNone)
        return;
    // Marks sit on the centre of the line's middle pixel.
    const double x = end.Pixel + 0.5, y = row + 0.5;
    const bool open = end.Style == nlptOpen;
    if (m_intervalNotation) {
        if (open)
            drawParen(bmp, x, y, left, color);
        else
            drawBracket(bmp, x, y, left, color);
    } else {
        DrawSymbol(bmp, grCircle, Fixed(x), Fixed(y), color, open ? back : color, true, kMarkSize);
    }
    if (end.Label)
        drawLabel(bmp, end.Value, row, color);
}

void TKXNumberLinePlot::drawLabel(Bitmap32 &bmp, double value, int row, TColor32 color)
{
    TKXGraphAxis *axis = GetXAxis();
    graph::GraphModel *graph = GetGraph();
    const QString text = LabelText(value);
    const int level = axis->GetTextAlias();
    const QSize size = TextExtentAA(bmp, text, level);
    const int top = row - (graph->GetMajorTickLength() + size.height() + axis->GetTickLabelMargin());
    QRect r(XToPixel(value) - size.width() / 2, top, size.width(), size.height());
    DrawTextAA(bmp, text, level, color, r, 0);
}

std::unique_ptr<TKXGraphPart> TKXNumberLinePlot::Clone() const
{
    auto copy = std::make_unique<TKXNumberLinePlot>(nullptr);
    AssignBase(*copy);
    copy->SetColor(GetColor());
    copy->SetLineStyle(GetLineStyle());
    copy->m_minimum = m_minimum;
    copy->m_maximum = m_maximum;
    copy->m_minStyle = m_minStyle;
    copy->m_maxStyle = m_maxStyle;
    copy->m_minLabel = m_minLabel;
    copy->m_maxLabel = m_maxLabel;
    copy->m_showLine = m_showLine;
    copy->m_intervalNotation = m_intervalNotation;
    return copy;
}

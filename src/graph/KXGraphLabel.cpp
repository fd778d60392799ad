/*
 * Draws a text or formula at a point of a graph, along with its symbol, tick, guides and axis
 * values. Draw converts the location to pixels once through GetAnchor and passes that anchor to
 * the drawing steps, so they agree and the text lands on top. HitTest calls GetAnchor again, so
 * hits follow the current scales. The axes need their pixel ranges and line positions first;
 * PaintGraph sets both before it calls DrawLabels.
 */
#include "graph/KXGraphLabel.h"

#include "graph/KXChart.h"
#include "graph/KXGraphFormula.h"
#include "graph/KXPixelLines.h"

#include <cmath>
#include <exception>

TKXGraphLabel::TKXGraphLabel(QObject *owner) : TKXGraphPart(owner, TKXGraphPartKind::Label)
{
}

// A NaN never equals anything, so setting one always repaints.
void TKXGraphLabel::SetLocationX(double value)
{
    if (m_locationX == value)
        return;
    m_locationX = value;
    Changed();
}

void TKXGraphLabel::SetLocationY(double value)
{
    if (m_locationY == value)
        return;
    m_locationY = value;
    Changed();
}

// Needs a graph, since it reads the axes without checking; Draw and HitTest return early when
// there is none.
TKXGraphLabel::Anchor TKXGraphLabel::GetAnchor() const
{
    Anchor a;
    const graph::GraphModel *g = GetGraph();
    a.ValueX = m_locationX;
    a.ValueY = m_locationY;
    switch (m_units) {
    case PlotCoords:
        a.X = XToPixel(m_locationX);
        a.Y = YToPixel(m_locationY);
        a.FX = XToFixed(m_locationX);
        a.FY = YToFixed(m_locationY);
        break;
    case GraphPercent:
        a.X = g->PercentToPixelX(m_locationX);
        a.Y = g->PercentToPixelY(m_locationY);
        a.FX = g->PercentToFixedX(m_locationX);
        a.FY = g->PercentToFixedY(m_locationY);
        // The location holds percentages here, so the values for the axis labels are read back
        // from the pixel. On a linear axis from 0 to 10 that spans the whole control, 50 percent
        // shows as 5, not 50.
        a.ValueX = g->AxisX()->FixedToValue(a.FX);
        a.ValueY = g->AxisY()->FixedToValue(a.FY);
        break;
    case XAxis:
        a.X = XToPixel(m_locationX);
        a.Y = g->AxisX()->GetPosition();
        a.FX = XToFixed(m_locationX);
        a.FY = Fixed(a.Y);
        break;
    case YAxis:
        a.X = g->AxisY()->GetPosition();
        a.Y = YToPixel(m_locationY);
        a.FX = Fixed(a.X);
        a.FY = YToFixed(m_locationY);
        break;
    }
    return a;
}

void TKXGraphLabel::Draw(Bitmap32 &bmp, bool, TColor32)
{
    if (!GetVisible() || !GetGraph())
        return;
    const Anchor a = GetAnchor();
    drawAxisTick(bmp, a);
    // Guides and axis values are for anchors in the plane; in the two axis units their flags have
    // no effect.
    if (m_units == PlotCoords || m_units == GraphPercent)
        drawGuides(bmp, a);
    if (m_symbol != grNone)
        DrawSymbol(bmp, m_symbol, a.FX, a.FY, Color32FromColor(m_symbolColor), Color32FromColor(m_symbolBackground),
                   m_fillSymbol, m_symbolSize);
    if (!m_text.isEmpty())
        drawText(bmp, a);
}

// The tick runs from the axis line towards the text: drawText puts a taTop text below the anchor,
// so its tick goes down. Other alignments than the four tested get no tick, since the text is then
// centred across the line.
void TKXGraphLabel::drawAxisTick(Bitmap32 &bmp, const Anchor &a)
{
    if (m_symbol != grNone)
        return;
    const int length = GetGraph()->GetMajorTickLength();
    const TColor32 color = Color32FromColor(m_symbolColor);
    if (m_units == XAxis) {
        if (m_vAlignment == taTop)
            AxisLinePx(bmp, a.X, a.Y, a.X, a.Y + length, color, true);
        else if (m_vAlignment == taBottom)
            AxisLinePx(bmp, a.X, a.Y, a.X, a.Y - length, color, true);
    } else if (m_units == YAxis) {
        if (m_hAlignment == taLeftJustify)
            AxisLinePx(bmp, a.X, a.Y, a.X + length, a.Y, color, true);
        else if (m_hAlignment == taRightJustify)
            AxisLinePx(bmp, a.X, a.Y, a.X - length, a.Y, color, true);
    }
}

void TKXGraphLabel::drawGuides(Bitmap32 &bmp, const Anchor &a)
{
    graph::GraphModel *g = GetGraph();
    const TColor32 color = Color32FromColor(m_symbolColor);
    const TKXRect &plot = g->GetPlotRect();
    if (m_extendToXAxis)
        DrawPolyline(bmp, {TFixedPoint{a.FX, Fixed(g->AxisX()->GetPosition())}, TFixedPoint{a.FX, a.FY}}, color,
                     grDotted, 1.2f);
    if (m_extendToYAxis)
        DrawPolyline(bmp, {TFixedPoint{Fixed(g->AxisY()->GetPosition()), a.FY}, TFixedPoint{a.FX, a.FY}}, color,
                     grDotted, 1.2f);
    if (m_labelXAxis) {
        TKXGraphAxis *axis = g->AxisX();
        const QString text = m_labelX.isEmpty() ? axis->FormatValue(a.ValueX) : m_labelX;
        bmp.setFont(axis->GetLabelFont());
        const QSize size = TextExtentAA(bmp, text, 2);
        // The value stands 3 pixels right of the guide and flips to its left when it would pass
        // the plot edge. With a.X 290, width 20 and plot.Right 300, 293 + 20 is too far, so it
        // starts at 267.
        int left = a.X + 3;
        if (left + size.width() > plot.Right)
            left = a.X - 3 - size.width();
        QRect r(left, axis->GetPosition() - 3 - size.height(), size.width(), size.height());
        DrawTextAA(bmp, text, 2, color, r, 0);
    }
    if (m_labelYAxis) {
        TKXGraphAxis *axis = g->AxisY();
        const QString text = m_labelY.isEmpty() ? axis->FormatValue(a.ValueY) : m_labelY;
        bmp.setFont(axis->GetLabelFont());
        const QSize size = TextExtentAA(bmp, text, 2);
        int top = a.Y - 3 - size.height();
        if (top < plot.Top)
            top = a.Y + 3;
        QRect r(axis->GetPosition() + 3, top, size.width(), size.height());
        DrawTextAA(bmp, text, 2, color, r, 0);
    }
}

void TKXGraphLabel::drawText(Bitmap32 &bmp, const Anchor &a)
{
    graph::GraphModel *g = GetGraph();
    const bool onAxis = m_units == XAxis || m_units == YAxis;
    int m = m_labelMargin;
    // The symbol is tested first because drawAxisTick draws no tick beside one. With the default
    // size 3 and margin 2 the text keeps 5 pixels from the anchor.
    if (m_symbol != grNone)
        m = m_symbolSize + m_labelMargin;
    else if (onAxis)
        m = g->GetMajorTickLength() + m_labelMargin;

    std::unique_ptr<TKXGraphFormula> formula;
    QString plain = m_text;
    // Without a factory, a formula label shows its source text as it stands. If the factory
    // throws, formula stays null and the plain branch below draws the error text, so the paint
    // goes on.
    if (m_formula && GraphFormulaFactory()) {
        try {
            formula = GraphFormulaFactory()(
                m_text, TKXGraphFormulaSettings{m_font, m_interpretFunctions, g->Numbers});
        } catch (const std::exception &) {
            formula.reset();
            plain = QStringLiteral("!ERROR");
        }
    }
    bmp.setFont(m_font);
    const QSize size = formula ? formula->Size() : TextExtentAA(bmp, plain, 2);
    const int w = size.width(), h = size.height();
    // The margin is dropped along the axis line: on the X axis a left-justified text starts
    // exactly at a.X and keeps its distance only vertically.
    const int dx = m_units == XAxis ? 0 : m, dy = m_units == YAxis ? 0 : m;
    int x = m_hAlignment == taLeftJustify ? a.X + dx : m_hAlignment == taRightJustify ? a.X - dx - w : a.X - w / 2;
    int y = m_vAlignment == taTop ? a.Y + dy : m_vAlignment == taBottom ? a.Y - dy - h : a.Y - h / 2;
    // A text that would stick out past an edge of the picture (a label at
    // the end of a number line) is moved in so that it shows whole.
    x = std::max(0, std::min(x, bmp.width() - w));
    // Taking the minimum first matters for a text larger than the picture. At bitmap height 200
    // and y 185, h 30 gives 170, while h 250 gives -50 and then 0, so the start of the text stays
    // visible.
    y = std::max(0, std::min(y, bmp.height() - h));
    // On a chart, the text keeps off the names of the chart's items.
    if (const TKXChart *chart = g->Chart()) {
        // Only the corner of the returned rectangle is used, and it is not clamped to the picture
        // again.
        const QRect clear = chart->ClearOfItemNames(QRect(x, y, w, h));
        x = clear.x();
        y = clear.y();
    }
    if (formula) {
        formula->Paint(bmp, x, y);
        return;
    }
    QRect r(x, y, w, h);
    DrawTextAA(bmp, plain, 2, Color32FromColor(m_font.color), r, 0);
}

bool TKXGraphLabel::HitTest(double x, double y) const
{
    if (!GetVisible() || !GetGraph())
        return false;
    const Anchor a = GetAnchor();
    // The edges count, and the size applies even when the symbol is grNone, so a bare text can
    // still be hit at its anchor.
    return std::fabs(a.X - x) <= m_symbolSize && std::fabs(a.Y - y) <= m_symbolSize;
}

// Fields are written directly, not through the setters, so copying causes no repaint. A new field
// must be added here, or clones get its default. OnEnter and OnLeave are not carried over.
std::unique_ptr<TKXGraphPart> TKXGraphLabel::Clone() const
{
    auto copy = std::make_unique<TKXGraphLabel>(nullptr);
    AssignBase(*copy);
    copy->m_text = m_text;
    copy->m_font = m_font;
    copy->m_locationX = m_locationX;
    copy->m_locationY = m_locationY;
    copy->m_hAlignment = m_hAlignment;
    copy->m_vAlignment = m_vAlignment;
    copy->m_symbol = m_symbol;
    copy->m_fillSymbol = m_fillSymbol;
    copy->m_symbolColor = m_symbolColor;
    copy->m_symbolBackground = m_symbolBackground;
    copy->m_symbolSize = m_symbolSize;
    copy->m_units = m_units;
    copy->m_labelMargin = m_labelMargin;
    copy->m_formula = m_formula;
    copy->m_interpretFunctions = m_interpretFunctions;
    copy->m_extendToXAxis = m_extendToXAxis;
    copy->m_extendToYAxis = m_extendToYAxis;
    copy->m_labelXAxis = m_labelXAxis;
    copy->m_labelYAxis = m_labelYAxis;
    copy->m_labelX = m_labelX;
    copy->m_labelY = m_labelY;
    copy->m_onTop = m_onTop;
    return copy;
}

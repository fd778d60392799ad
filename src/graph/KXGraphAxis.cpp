/*
 * Converts between values and pixels through one stored scale, and derives the axis's ticks and
 * labels from its range. The setters act only on a real change: they drop the cached tick list
 * where the ticks depend on the field, recompute the scale where the range, type or pixels moved,
 * and in most cases tell the graph. Ticks are built on the first request after that and reused
 * until the next clearing. The pixel range has to be set before conversions or ticks mean anything
 * on screen, and an axis looks at its counterpart to find where the two lines cross.
 */
#include "graph/KXGraphAxis.h"

#include "graph/GraphModel.h"
#include "graph/KXFormatFloat.h"
#include "graph/KXStoreChange.h"
#include "utils/KXMath.h"

#include <algorithm>
#include <cmath>

using graphstore::store;

// Both fonts are taken from the graph here, so its font must be ready before its axes are
// constructed.
TKXGraphAxis::TKXGraphAxis(graph::GraphModel *graph, int orientation)
    : m_graph(graph), m_orientation(orientation), m_labelFont(graph->GetFont()), m_titleFont(graph->GetFont())
{
}

void TKXGraphAxis::SetOrientation(int orientation)
{
    if (store(m_orientation, orientation))
        ClearTickList();
}

void TKXGraphAxis::Changed()
{
    m_graph->Changed();
}

// ---- range and scale ------------------------------------------------------

void TKXGraphAxis::SetMinimum(double value)
{
    SetRange(value, m_maximum);
}

void TKXGraphAxis::SetMaximum(double value)
{
    SetRange(m_minimum, value);
}

// Both ends change in one step with a single notice to the graph. The ticks are cleared before
// CalcScale reports the change, so a listener that asks for them at once gets a list for the new
// range.
void TKXGraphAxis::SetRange(double minimum, double maximum)
{
    if (minimum == m_minimum && maximum == m_maximum)
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    ClearTickList();
    CalcScale(true);
}

void TKXGraphAxis::SetAxisType(TKXGraphAxisType value)
{
    if (store(m_axisType, value))
        CalcScale(true);
}

// Sends no change notice, unlike SetRange. The ticks are still dropped, because building them
// compares pixels to skip the crossing and to avoid doubled labels.
void TKXGraphAxis::SetPixelRange(int pixelMin, int pixelMax)
{
    if (pixelMin == m_pixelMin && pixelMax == m_pixelMax)
        return;
    m_pixelMin = pixelMin;
    m_pixelMax = pixelMax;
    ClearTickList();
    CalcScale(false);
}

void TKXGraphAxis::CalcScale(bool repaint)
{
    double scale = 1;
    if (m_pixelMax != m_pixelMin) {
        // The span is signed: when pixelMin is the larger, as on an axis whose values grow
        // upwards, the scale is negative and the conversions need no special case. Values -10..10
        // on pixels 100..500 give 400 / 20 = 20 pixels a unit; on 500..100 they give -20. A log
        // axis from 1 to 1000 over 300 pixels gets 100 pixels a decade.
        const double span = double(m_pixelMax) - double(m_pixelMin);
        if (m_axisType == TKXGraphAxisType::Linear)
            scale = span / (m_maximum - m_minimum);
        else if (m_minimum > 0 && m_maximum > 0)
            scale = span / (std::log10(m_maximum) - std::log10(m_minimum));
        else
            scale = 1;
        // An empty range or a failed logarithm keeps the scale at 1, so
        // conversions never divide by zero.
        if (!std::isfinite(scale) || scale == 0)
            scale = 1;
    }
    m_scale = scale;
    if (repaint)
        Changed();
}

// ---- conversions --------------------------------------------------------

std::optional<double> TKXGraphAxis::ValueToRawPixel(double v) const
{
    double u = v, u0 = m_minimum;
    if (m_axisType == TKXGraphAxisType::Log) {
        // Written as a negated comparison so that NaN is refused together with zero and negative
        // values.
        if (!(v > 0) || !(m_minimum > 0))
            return std::nullopt;
        u = std::log10(v);
        u0 = std::log10(m_minimum);
    }
    // With minimum -10, scale 20 and pixelMin 100, the value 5 lands on 15 * 20 + 100 = 400.
    const double p = (u - u0) * m_scale + m_pixelMin;
    if (std::isnan(p) || !std::isfinite(v))
        return std::nullopt;
    return p;
}

int TKXGraphAxis::ValueToPixel(double v) const
{
    // A value without a place answers 0, which is also a valid pixel; a caller that must tell the
    // two apart uses ValueToRawPixel.
    const std::optional<double> p = ValueToRawPixel(v);
    return p ? GuardedClampRound(*p, -kPixelLimit, kPixelLimit, 0) : 0;
}

TFixed TKXGraphAxis::ValueToFixed(double v) const
{
    const std::optional<double> p = ValueToRawPixel(v);
    // Clamping comes before the conversion because a 16.16 number holds only about +-32767 whole
    // pixels, while the raw pixel may be far larger.
    return p ? Fixed(std::clamp(*p, double(-kPixelLimit), double(kPixelLimit))) : 0;
}

double TKXGraphAxis::FixedToValue(TFixed p) const
{
    double u0 = m_minimum;
    if (m_axisType == TKXGraphAxisType::Log) {
        if (!(m_minimum > 0))
            return 0;
        u0 = std::log10(m_minimum);
    }
    // The inverse of ValueToRawPixel. The division is defined because CalcScale stores neither
    // zero nor a non-finite scale.
    double v = (FixedToDouble(p) - m_pixelMin) / m_scale + u0;
    if (m_axisType == TKXGraphAxisType::Log)
        v = std::pow(10.0, v);
    return std::isfinite(v) ? v : 0;
}

double TKXGraphAxis::PixelToValue(int p) const
{
    // The clamp keeps the product with FixedOne inside 32 bits.
    return FixedToValue(TFixed(std::clamp(p, -32767, 32767)) * FixedOne);
}

double TKXGraphAxis::PixelSpanToValue(int d) const
{
    // On a linear axis this is a signed difference: 40 pixels at scale -20 are -2. On a log axis
    // it is a factor, not a difference: 50 pixels at 100 pixels a decade give 10^0.5, about 3.16.
    double v = d / m_scale;
    if (m_axisType == TKXGraphAxisType::Log)
        v = std::pow(10.0, v);
    return std::isfinite(v) ? v : 0;
}

QString TKXGraphAxis::FormatValue(double v) const
{
    // A handler replaces the built-in formatting entirely, but is handed the format string so it
    // can still honour it.
    if (m_graph->OnFormatNumber)
        return m_graph->OnFormatNumber(m_graph, v, m_valueFormat);
    return FormatFloat(m_valueFormat, v);
}

// ---- where the line lies -------------------------------------------------

void TKXGraphAxis::SetLocation(TKXGraphAxisOrigin value)
{
    if (store(m_location, value)) {
        ClearTickList();
        Changed();
    }
}

void TKXGraphAxis::SetLocationValue(double value)
{
    if (store(m_locationValue, value)) {
        ClearTickList();
        Changed();
    }
}

double TKXGraphAxis::LocationAsValue() const
{
    // The place of this line is a value on the other axis, so aoMinimum and aoMaximum read that
    // axis's range, not this one's.
    const TKXGraphAxis *other = IsVertical() ? m_graph->AxisX() : m_graph->AxisY();
    switch (m_location) {
    case aoMinimum:
        return other->GetMinimum();
    case aoMaximum:
        return other->GetMaximum();
    case aoCustom:
        return m_locationValue;
    case aoZero:
        break;
    }
    return 0;
}

int TKXGraphAxis::LocationAsPixel() const
{
    const TKXGraphAxis *other = IsVertical() ? m_graph->AxisX() : m_graph->AxisY();
    // Uses the other axis's scale, so that axis needs its pixel range first.
    return other->ValueToPixel(LocationAsValue());
}

// ---- ticks ----------------------------------------------------------------

#define QB_AXIS_TICK_SETTER(Name, field, Type)                                                                        \
    void TKXGraphAxis::Set##Name(Type value)                                                                           \
    {                                                                                                                  \
        if (store(field, value)) {                                                                                     \
            ClearTickList();                                                                                           \
            Changed();                                                                                                 \
        }                                                                                                              \
    }
// These fields decide which ticks exist or what their labels say, so a change discards the cached
// list. The setters of the second group only report, since this axis's own BuildTickList reads
// none of their fields.
QB_AXIS_TICK_SETTER(TickSpacing, m_tickSpacing, double)
QB_AXIS_TICK_SETTER(ValueFormat, m_valueFormat, const QString &)
QB_AXIS_TICK_SETTER(Origin, m_origin, TKXGraphAxisOrigin)
QB_AXIS_TICK_SETTER(OriginValue, m_originValue, double)
QB_AXIS_TICK_SETTER(LabelSpacing, m_labelSpacing, int)
#undef QB_AXIS_TICK_SETTER

#define QB_AXIS_SETTER(Name, field, Type)                                                                             \
    void TKXGraphAxis::Set##Name(Type value)                                                                           \
    {                                                                                                                  \
        if (store(field, value))                                                                                       \
            Changed();                                                                                                 \
    }
QB_AXIS_SETTER(TickLabelMargin, m_tickLabelMargin, int)
QB_AXIS_SETTER(TickStyle, m_tickStyle, TKXGraphTickStyle)
QB_AXIS_SETTER(HideTicks, m_hideTicks, bool)
QB_AXIS_SETTER(HideLabels, m_hideLabels, bool)
QB_AXIS_SETTER(WrapLabels, m_wrapLabels, bool)
QB_AXIS_SETTER(Visible, m_visible, bool)
QB_AXIS_SETTER(Color, m_color, TColor)
QB_AXIS_SETTER(ShowMaxArrow, m_showMaxArrow, bool)
QB_AXIS_SETTER(ShowMinArrow, m_showMinArrow, bool)
QB_AXIS_SETTER(Title, m_title, const QString &)
QB_AXIS_SETTER(AltTitlePos, m_altTitlePos, bool)
QB_AXIS_SETTER(LabelFont, m_labelFont, const FontValue &)
QB_AXIS_SETTER(TitleFont, m_titleFont, const FontValue &)
QB_AXIS_SETTER(TextAlias, m_textAlias, int)
QB_AXIS_SETTER(ShowGrid, m_showGrid, bool)
QB_AXIS_SETTER(GridMajor, m_gridMajor, bool)
#undef QB_AXIS_SETTER

const TKXGraphTickList &TKXGraphAxis::GetTickList()
{
    // The returned reference points into the cache and ends with the next ClearTickList, which
    // many setters call; do not hold it across changes to the axis.
    BuildTickList();
    return *m_tickList;
}

double TKXGraphAxis::OriginAsValue() const
{
    switch (m_origin) {
    case aoMinimum:
        return m_minimum;
    case aoMaximum:
        return m_maximum;
    case aoCustom:
        return m_originValue;
    case aoZero:
        break;
    }
    return 0;
}

void TKXGraphAxis::BuildTickList()
{
    if (m_tickList)
        return;
    // The list is stored before the handler runs, so a handler that calls GetTickList receives the
    // list being filled instead of starting a second build. It must not clear the list, because
    // `list` refers to it for the rest of the build.
    m_tickList = std::make_unique<TKXGraphTickList>();
    TKXGraphTickList &list = *m_tickList;
    if (OnBuildTickList) {
        // Starts false, so a handler that leaves it alone suppresses the standard ticks.
        bool processDefault = false;
        OnBuildTickList(this, list, processDefault);
        if (!processDefault)
            return;
    }
    // The owner's ticks come first; a standard tick where one of them
    // already writes a label keeps its mark but not its own label, so the
    // two never print on top of each other.
    std::vector<int> labelledPixels;
    for (const TKXGraphTick &tick : list)
        if (!tick.LabelText.isEmpty())
            labelledPixels.push_back(ValueToPixel(tick.Value));
    const auto labelFor = [&](double v) {
        // Labels collide on screen, not in value, so the comparison is by whole pixel.
        const int p = ValueToPixel(v);
        return std::find(labelledPixels.begin(), labelledPixels.end(), p) == labelledPixels.end() ? FormatValue(v)
                                                                                               : QString();
    };
    const TKXRect &plot = m_graph->GetPlotRect();
    // A negative label spacing asks for labels at the two ends, and -2 for one at the origin as
    // well. Regular ticks are still added below, but all as minor ones; a spacing of 0 gives
    // unlabelled minor ticks only.
    bool fallback = m_labelSpacing < 0;
    double origin = 0;
    if (m_tickSpacing > 0) {
        // No tick where the other axis crosses this one inside the plot.
        bool skip = false;
        int skipPixel = 0;
        if (!IsVertical()) {
            const TKXGraphAxis *y = m_graph->AxisY();
            skip = y->GetVisible() && plot.Top + 1 < m_position && m_position < plot.Bottom - 1;
            skipPixel = y->GetPosition();
        } else {
            const TKXGraphAxis *x = m_graph->AxisX();
            skip = x->GetVisible() && ((plot.Left < m_position && m_position < plot.Right) ||
                                       (m_position <= plot.Left && x->GetShowMinArrow()));
            skipPixel = x->GetPosition();
        }
        origin = OriginAsValue();
        // Ticks are numbered from the origin by whole k. Range -10..10 with spacing 2 and origin 0
        // gives k = -5..5. Widening each end by RoundingEpsilon keeps an end tick whose quotient
        // falls just short of a whole number, as 0.3 / 0.1 does.
        const double first = std::ceil(double((m_minimum - RoundingEpsilon(m_minimum) - origin) / m_tickSpacing));
        const double last = std::floor(double((m_maximum + RoundingEpsilon(m_maximum) - origin) / m_tickSpacing));
        // The count is judged in doubles: a tiny spacing gives counts far
        // beyond any integer, which fall back to the end labels.
        if (!std::isfinite(first) || !std::isfinite(last) || std::fabs(first - last) >= plot.Width()) {
            fallback = true;
        } else {
            for (double k = first; k <= last; k += 1) {
                // Multiplying afresh for each k keeps rounding errors from adding up along the
                // axis.
                const double v = k * m_tickSpacing + origin;
                if (skip && ValueToPixel(v) == skipPixel)
                    continue;
                // The test is on k, not on the position in the loop, so labels stay at the same
                // values when the range shifts. With label spacing 2 the example above labels -8,
                // -4, 0, 4 and 8.
                if (m_labelSpacing > 0 && std::fmod(k, double(m_labelSpacing)) == 0)
                    list.AddMajorTick(v, labelFor(v), 2);
                else
                    list.AddMinorTick(v);
            }
        }
    }
    if (fallback) {
        list.AddMajorTick(m_minimum, labelFor(m_minimum), 2);
        list.AddMajorTick(m_maximum, labelFor(m_maximum), 2);
        if (m_labelSpacing == -2)
            list.AddMajorTick(origin, labelFor(origin), 2);
    }
}

bool TKXGraphAxis::pixelInRange(int p) const
{
    // pixelMin may be the larger of the two, so the ends are ordered before comparing; both belong
    // to the range.
    return p >= std::min(m_pixelMin, m_pixelMax) && p <= std::max(m_pixelMin, m_pixelMax);
}

void TKXGraphAxis::TickGeometry(const TKXGraphTick &tick, int &mark, int &labelDistance) const
{
    int g = tick.Kind == 1 ? m_graph->GetMinorTickLength() : tick.Kind == 2 ? m_graph->GetMajorTickLength() : 0;
    // The two sign flips cancel out, so an inverted axis at the maximum has marks on the same side
    // as a normal one elsewhere. With length 6 and margin 3 the results are 6 and 9, or -6 and -9
    // after a single flip.
    if (m_location == aoMaximum)
        g = -g;
    if (m_tickStyle == tkInverted)
        g = -g;
    mark = g;
    labelDistance = g >= 0 ? g + m_tickLabelMargin : g - m_tickLabelMargin;
}

/*
 * Stores the seed point and colour of a filled area and creates the part that fills it. The point
 * is kept as two expressions, which CreateGraphPart evaluates when the graph is built. Problems go
 * to the graph's log instead of to the caller, under the caption from GetCaption.
 */
#include "graphing/xy/QMXXYRegion.h"

#include "graph/KXGraphAxis.h"
#include "graph/KXGraphRegion.h"
#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/AttrParsers.h"

#include <algorithm>

namespace {
// Whether the value lies within the axis range (either way round).
bool insideAxis(const TKXGraphAxis &axis, double value)
{
    const double a = axis.GetMinimum(), b = axis.GetMaximum();
    // Both ends count as inside. With a minimum of 10 and a maximum of -10 the value 3 is still
    // found to be inside.
    return value >= std::min(a, b) && value <= std::max(a, b);
}
} // namespace

TQMXXYRegion::TQMXXYRegion(TQMXXYGraphBase *graph) : TQMXXYGraphComponent(graph), X(NewExpression()), Y(NewExpression())
{
}

QString TQMXXYRegion::GetCaption() const
{
    return QStringLiteral("%1 at {%2,%3}").arg(ColorToAttr(QMXColor(Color)), X->Text(), Y->Text());
}

void TQMXXYRegion::WriteXml(xml::XmlElement &element) const
{
    TQMXXYGraphComponent::WriteXml(element);
    element.setAttribute("x", X->Text());
    element.setAttribute("y", Y->Text());
    element.setAttribute("color", ColorToAttr(QMXColor(Color)));
    element.setAttribute("xoff", QString::number(XOff));
    element.setAttribute("yoff", QString::number(YOff));
}

void TQMXXYRegion::ReadXml(const xml::XmlElement &element)
{
    TQMXXYGraphComponent::ReadXml(element);
    Color = ReadColor(element, "color", Colors::clRed);
    const QString x = element.attribute("x");
    const QString y = element.attribute("y");
    // A missing or empty coordinate is read as 0, so after reading, the test for empty text in
    // CreateGraphPart does not skip the region.
    X->SetText(x.isEmpty() ? QStringLiteral("0") : x);
    Y->SetText(y.isEmpty() ? QStringLiteral("0") : y);
    XOff = AttrToInt(element.attribute("xoff"), 0);
    YOff = AttrToInt(element.attribute("yoff"), 0);
}

void TQMXXYRegion::CreateGraphPart(TQMXXYGraphControl *control)
{
    if (X->Text().isEmpty() || Y->Text().isEmpty())
        return;
    try {
        // Both coordinates are evaluated before the part is created, so a failing expression
        // leaves no half-configured region on the control.
        const double x = EvaluateReal(*X);
        const double y = EvaluateReal(*Y);
        auto *region = new TKXGraphRegion(control);
        region->SetLocationX(x);
        region->SetLocationY(y);
        // The stored offsets are doubled here: an XOff of 3 moves the seed by 6 pixels.
        region->SetOffsetX(2 * XOff);
        region->SetOffsetY(2 * YOff);
        region->SetColor(MapColor(Color));
        region->SetVisible(Visible);
        // The fill starts at the point; from outside the plot it fills nothing.
        if (Visible && (!insideAxis(*control->Model()->AxisX(), x) || !insideAxis(*control->Model()->AxisY(), y)))
            if (TQMXXYGraphBase *graph = GetGraph()) {
                // This only reports the problem; the region part already exists and stays. The
                // test uses the point itself, without the pixel offsets.
                graph->Log(QStringLiteral("Error creating graph region <%1> for graph %2.").arg(GetCaption(), graph->Name()));
                graph->Log(QStringLiteral("The point (%1, %2) lies outside the plot area.")
                               .arg(QString::number(x, 'g', 15), QString::number(y, 'g', 15)));
            }
    } catch (const std::exception &e) {
        // Without a graph there is no log to write to, and the failure passes silently.
        if (TQMXXYGraphBase *graph = GetGraph()) {
            graph->Log(QStringLiteral("Error creating graph region <%1> for graph %2.").arg(GetCaption(), graph->Name()));
            graph->Log(QString::fromUtf8(e.what()));
        }
    }
}

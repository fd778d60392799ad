// An interval of a number line: its element and its view part.
#include "expr/QMXExpression.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXNumberLinePlot.h"
#include "graphing/numberline/QMXNumberLine.h"
#include "problem/AttrParsers.h"

namespace {

// A false flag leaves no attribute, which ReadXml takes as false.
void setFlag(xml::XmlElement &element, const char *name, bool value)
{
    if (value)
        element.setAttribute(name, QStringLiteral("1"));
}

// No mark for an end without text; else closed when included, open when not.
TKXNumberLinePtStyle endStyle(const TQMXExpression &end, bool included)
{
    // Decides by the text alone, not by the value: "0" is an end with a mark, while blanks are
    // none.
    if (end.Text().trimmed().isEmpty())
        return nlptNone;
    return included ? nlptClose : nlptOpen;
}

} // namespace

TQMXNumberLinePlot::TQMXNumberLinePlot(TQMXXYGraphBase *graph)
    : TQMXXYPlot(graph), Minimum(NewExpression()), Maximum(NewExpression())
{
}

TQMXNumberLinePlot::~TQMXNumberLinePlot() = default;

QString TQMXNumberLinePlot::GetCaption() const
{
    // Uses the expressions' texts without evaluating them. An included minimum "a" and an excluded
    // maximum "5" give "[a,5)", and an empty end leaves its side of the comma empty.
    return (MinInclude ? QStringLiteral("[") : QStringLiteral("(")) + Minimum->Text() + QLatin1Char(',') +
           Maximum->Text() + (MaxInclude ? QStringLiteral("]") : QStringLiteral(")"));
}

void TQMXNumberLinePlot::WriteXml(xml::XmlElement &element) const
{
    TQMXXYPlot::WriteXml(element);
    // An interval has no kind to name.
    element.removeAttribute("type");
    // Both ends are written even when empty, as empty text is what marks an open-ended side.
    element.setAttribute("min", Minimum->Text());
    element.setAttribute("max", Maximum->Text());
    setFlag(element, "mininclude", MinInclude);
    setFlag(element, "maxinclude", MaxInclude);
    setFlag(element, "minshowlabel", MinShowLabel);
    setFlag(element, "maxshowlabel", MaxShowLabel);
    setFlag(element, "intervalnotation", IntervalNotation);
}

void TQMXNumberLinePlot::ReadXml(const xml::XmlElement &element)
{
    TQMXXYPlot::ReadXml(element);
    Minimum->SetText(element.attribute("min"));
    Maximum->SetText(element.attribute("max"));
    MinInclude = AttrToBool(element.attribute("mininclude"), false);
    MaxInclude = AttrToBool(element.attribute("maxinclude"), false);
    MinShowLabel = AttrToBool(element.attribute("minshowlabel"), false);
    MaxShowLabel = AttrToBool(element.attribute("maxshowlabel"), false);
    IntervalNotation = AttrToBool(element.attribute("intervalnotation"), false);
}

void TQMXNumberLinePlot::CreateNumberLinePart(TKXCustomGraph *view) const
{
    // Null when the plot belongs to another kind of graph. The ends are then evaluated directly,
    // without the number line's EvaluateSetting and the setting's name.
    auto *line = qobject_cast<TQMXNumberLine *>(GetGraph());
    const auto evaluate = [line](TQMXExpression &e, const char *setting) {
        return line ? line->EvaluateSetting(e, QString::fromLatin1(setting)) : EvaluateReal(e);
    };
    auto *part = new TKXNumberLinePlot(view);
    SetupPart(*part);
    // The values are set even for an end without text; the styles below decide whether that end
    // shows.
    part->SetMinimum(evaluate(*Minimum, "plot min"));
    part->SetMaximum(evaluate(*Maximum, "plot max"));
    const TKXNumberLinePtStyle minStyle = endStyle(*Minimum, MinInclude);
    const TKXNumberLinePtStyle maxStyle = endStyle(*Maximum, MaxInclude);
    part->SetMinPointStyle(minStyle);
    part->SetMaxPointStyle(maxStyle);
    // A label needs a mark to belong to, so the flag has no effect on an end without text.
    part->SetMinShowLabel(MinShowLabel && minStyle != nlptNone);
    part->SetMaxShowLabel(MaxShowLabel && maxStyle != nlptNone);
    // The line needs both ends. With minimum "2" and an empty maximum, the part has a mark at 2
    // and its line is switched off.
    part->SetShowLine(minStyle != nlptNone && maxStyle != nlptNone);
    part->SetIntervalNotation(IntervalNotation);
}

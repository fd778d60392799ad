/*
 * Stores a normal curve with its nine markers and builds the graph parts that show them.
 * CreateGraphPart evaluates mu and sigma once for the markers, which are fixed at that moment,
 * while the curve is computed through callbacks that evaluate the expressions again for each
 * value. The callbacks that use this object hold a weak token and test it first. GetLimits
 * supplies the range for both the curve and its base line, so the two span the same stretch of the
 * axis.
 */
#include "graphing/xy/QMXXYPlotNormal.h"

#include "graph/KXGraphFunction.h"
#include "graph/KXGraphLabel.h"
#include "graph/KXGraphScatter.h"
#include "graphing/xy/QMXXYGraphBase.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "problem/AttrParsers.h"
#include "expr/QMXValueKinds.h"
#include "utils/KXMath.h"

// The position in this list is the marker's index in Markers, so the order must match the enum in
// the class. WriteXml and ReadXml both use these names as element names.
const std::array<const char *, TQMXXYPlotNormal::MarkerCount> TQMXXYPlotNormal::MarkerNames{
    "signeg3marker", "signeg2marker", "signeg1marker", "mumarker", "sig1marker",
    "sig2marker",    "sig3marker",    "x1marker",      "x2marker"};

TQMXXYPlotNormal::TQMXXYPlotNormal(TQMXXYGraphBase *graph)
    : TQMXXYPlot(graph), Mu(NewExpression()), Sd(NewExpression()), MinX(NewExpression()), MaxX(NewExpression()),
      X1Value(NewExpression()), X2Value(NewExpression())
{
}

void TQMXXYPlotNormal::WriteXml(xml::XmlElement &element) const
{
    TQMXXYPlot::WriteXml(element);
    element.setAttribute("mu", Mu->Text());
    element.setAttribute("sd", Sd->Text());
    element.setAttribute("min", MinX->Text());
    element.setAttribute("max", MaxX->Text());
    element.setAttribute("x1value", X1Value->Text());
    element.setAttribute("x2value", X2Value->Text());
    // The formats and the limits flag are left out when they are empty or false; ReadXml then
    // restores those same defaults from the missing attributes.
    if (!X1Format.isEmpty())
        element.setAttribute("x1format", X1Format);
    if (!X2Format.isEmpty())
        element.setAttribute("x2format", X2Format);
    if (CustomLimits)
        element.setAttribute("customlimits", QStringLiteral("1"));
    // Each marker gets an element even when nothing in it is switched on, since colour and line
    // style are written unconditionally.
    for (int i = 0; i < MarkerCount; ++i) {
        const TQMXNormalMarker &m = Markers[size_t(i)];
        xml::XmlElement child = element.appendElement(QLatin1String(MarkerNames[size_t(i)]));
        child.setAttribute("linecolor", ColorToAttr(QMXColor(m.LineColor)));
        child.setAttribute("linestyle", QLatin1String(LineStyleNames[size_t(m.LineStyle)]));
        if (m.ShowLine)
            child.setAttribute("showline", QStringLiteral("1"));
        if (m.LabelTick)
            child.setAttribute("labeltick", QStringLiteral("1"));
        if (m.IncludeMu)
            child.setAttribute("includemu", QStringLiteral("1"));
        if (m.Offset != 0)
            child.setAttribute("offset", QString::number(m.Offset));
    }
}

void TQMXXYPlotNormal::ReadXml(const xml::XmlElement &element)
{
    TQMXXYPlot::ReadXml(element);
    Mu->SetText(element.attribute("mu"));
    Sd->SetText(element.attribute("sd"));
    MinX->SetText(element.attribute("min"));
    MaxX->SetText(element.attribute("max"));
    X1Value->SetText(element.attribute("x1value"));
    X2Value->SetText(element.attribute("x2value"));
    X1Format = element.attribute("x1format");
    X2Format = element.attribute("x2format");
    CustomLimits = AttrToBool(element.attribute("customlimits"), false);
    // Resetting first means that a marker without an element falls back to its defaults instead of
    // keeping settings from an earlier read.
    Markers.fill(TQMXNormalMarker());
    for (const xml::XmlElement &child : element.childElements()) {
        for (int i = 0; i < MarkerCount; ++i) {
            // Element names match in any letter case, and elements that match no marker are passed
            // over. If a marker's element occurs twice, the later one overwrites all its fields.
            if (child.tagName().compare(QLatin1String(MarkerNames[size_t(i)]), Qt::CaseInsensitive) != 0)
                continue;
            TQMXNormalMarker &m = Markers[size_t(i)];
            m.LineColor = ReadColor(child, "linecolor", 0);
            // A negative index is raised to 0, so it selects the first line style rather than an
            // invalid enum value.
            m.LineStyle = TKXGRLineStyle(std::max(0, NameIndex(LineStyleNames, child.attribute("linestyle"))));
            m.ShowLine = AttrToBool(child.attribute("showline"), false);
            m.LabelTick = AttrToBool(child.attribute("labeltick"), false);
            m.IncludeMu = AttrToBool(child.attribute("includemu"), false);
            m.Offset = AttrToInt(child.attribute("offset"), 0);
        }
    }
}

bool TQMXXYPlotNormal::EvaluatePoint(double x, TKXGraphPt &pt)
{
    try {
        pt.X = x;
        // Mu and sigma are evaluated for each point, so changed expressions show up at the next
        // sampling. If either throws, pt.X has already been set but the result is false.
        pt.Y = NormalPDF(EvaluateReal(*Mu), EvaluateReal(*Sd), x);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Overrides the caller's range only where a custom limit is given. Without CustomLimits, or with a
// blank limit, the value passed in stays as it was; the sample count is left alone in either case.
void TQMXXYPlotNormal::GetLimits(double &min, double &max, int &)
{
    if (!CustomLimits)
        return;
    if (!MinX->Text().trimmed().isEmpty())
        EvaluateInto(*MinX, min);
    if (!MaxX->Text().trimmed().isEmpty())
        EvaluateInto(*MaxX, max);
}

QString TQMXXYPlotNormal::MarkerLabel(int marker, const QString &text) const
{
    // With IncludeMu the text "+2&sigma;" becomes "&mu;+2&sigma;".
    return Markers[size_t(marker)].IncludeMu ? QStringLiteral("&mu;") + text : text;
}

// Draws the line and the label independently, so a marker may show either, both or neither. The
// caller passes mu and sigma already evaluated, which keeps the line's top on the same density for
// all markers of one build.
void TQMXXYPlotNormal::DrawMarker(TQMXXYGraphControl *control, int marker, double x, double mu, double sd,
                                  const QString &text)
{
    const TQMXNormalMarker &m = Markers[size_t(marker)];
    if (m.ShowLine) {
        auto *line = new TKXGraphScatter(control);
        line->StoreData = true;
        // Both points share the same x, which makes the line vertical: it runs from the density at
        // x down to the axis at 0.
        line->AddPoint(-1, x, NormalPDF(mu, sd, x));
        line->AddPoint(-1, x, 0);
        line->SetLineStyle(m.LineStyle);
        line->SetColor(m.LineColor);
        // The marker line takes over the plot's own region setting, so it is treated the same way
        // as the curve.
        line->SetNoRegion(NoRegion);
        line->UseThinLine = true;
    }
    if (!m.LabelTick)
        return;
    const QString label = MarkerLabel(marker, text);
    if (label.isEmpty())
        return;
    auto *tick = new TKXGraphLabel(control);
    FontValue font(QStringLiteral("Arial"), 10);
    font.size += 2;
    tick->SetFont(font);
    tick->SetText(label);
    tick->SetFormula(true);
    tick->SetInterpretFunctions(true);
    tick->SetLocationUnits(XAxis);
    tick->SetLocationX(x);
    tick->SetLocationY(0);
    tick->SetHAlignment(taCenter);
    tick->SetVAlignment(taTop);
    tick->SetSymbol(grNone);
    // The offset is added to the label's existing margin, so 0 leaves the standard distance and a
    // negative value reduces it.
    tick->SetLabelMargin(tick->GetLabelMargin() + m.Offset);
}

void TQMXXYPlotNormal::CreateGraphPart(TQMXXYGraphControl *control)
{
    try {
        const double mu = EvaluateReal(*Mu);
        const double sd = EvaluateReal(*Sd);
        static const char *const texts[] = {"-3&sigma;", "-2&sigma;", "-&sigma;", "&mu;",
                                            "+&sigma;",  "+2&sigma;", "+3&sigma;"};
        // The distance from mkMu gives the number of sigmas. With mu = 100 and sd = 15, index 0
        // lands at 100 - 3 * 15 = 55 and index 6 at 145. The texts array must stay in enum order
        // because the same index reads it.
        for (int i = mkSigNeg3; i <= mkSig3; ++i)
            DrawMarker(control, i, mu + (i - mkMu) * sd, mu, sd, QLatin1String(texts[i]));
        // The format members are held by reference, which is fine because the array does not
        // outlive this call.
        const struct {
            TQMXExpression *value;
            const QString &format;
            int marker;
        } given[] = {{X1Value.get(), X1Format, mkX1}, {X2Value.get(), X2Format, mkX2}};
        for (const auto &g : given) {
            if (g.value->Text().trimmed().isEmpty())
                continue;
            // Each given value has its own try block, so a failure in the first does not keep the
            // second from being drawn.
            try {
                const double x = EvaluateReal(*g.value);
                const QString mask = g.format.trimmed().isEmpty() ? QStringLiteral("#.--") : g.format;
                // Number formatting needs the graph's expression context; without a graph or a
                // context the general text of the number is used, and the mask has no effect.
                IQMXExprContext *context = GetGraph() ? GetGraph()->ExprContext() : nullptr;
                const QString text = context ? context->FormatNumber(x, mask) : qmxGeneralText(x);
                DrawMarker(control, g.marker, x, mu, sd, text);
            } catch (const std::exception &) {
            }
        }
    } catch (const std::exception &) {
        // Without mu and sigma there are no markers; the curve still tries.
    }
    std::weak_ptr<int> token = Token();
    auto range = [this, token](TKXGraphFunction *, double &min, double &max, int &n) {
        if (!token.expired())
            GetLimits(min, max, n);
    };
    if (!NoRegion) {
        auto *base = new TKXGraphFunction(control);
        base->SetFunctionType(ftFofX);
        base->SetVisible(false);
        // This callback captures nothing, so unlike the others it needs no token test.
        base->OnGetFuncValue = [](TKXGraphFunction *, double, TKXGraphPt &pt) {
            pt.Y = 0;
            return true;
        };
        base->OnGetFuncRange = range;
    }
    auto *curve = new TKXGraphFunction(control);
    curve->SetColor(MapColor(LineColor));
    curve->SetLineStyle(LineStyle);
    curve->SetNoRegion(NoRegion);
    curve->SetVisible(Visible);
    curve->SetFunctionType(ftFofX);
    curve->OnGetFuncValue = [this, token](TKXGraphFunction *, double x, TKXGraphPt &pt) {
        return !token.expired() && EvaluatePoint(x, pt);
    };
    curve->OnGetFuncRange = range;
}

// The number-line answer's element, values and texts, grading, review state
// and status prompt. Its box, marker, label and dialog:
// QMXNumberLineCursorControls.cpp.
#include "graphing/points/QMXNumberLineCursor.h"

#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"
#include "graph/KXCustomGraph.h"
#include "graph/KXGraphAxis.h"
#include "graphing/numberline/QMXNumberLine.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXTolerance.h"
#include "problem/QMXVariable.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// An X counts as an end of the axis within this relative distance.
constexpr double kEndRelTolerance = 1e-16;

bool sameEnd(double x, double end) { return std::fabs(x - end) <= kEndRelTolerance * std::max(std::fabs(x), std::fabs(end)); }

} // namespace

TQMXNumberLineCursor::TQMXNumberLineCursor(TQMXObjectHolder *holder)
    : TQMXPointAnswer(holder), m_start(AddSetting()), m_increment(AddSetting()), m_tolerance(AddSetting())
{
    Tag = QStringLiteral("nlcursor");
}

TQMXNumberLine *TQMXNumberLineCursor::GetNumberLine()
{
    if (!m_numberLine) {
        TQMXObjectManager *manager = GetObjectManager();
        if (!manager || GraphName.trimmed().isEmpty())
            return nullptr;
        // Only a number line object is taken.
        m_numberLine = qobject_cast<TQMXNumberLine *>(manager->FindObject(GraphName.trimmed()));
    }
    return m_numberLine.data();
}

TKXCustomGraph *TQMXNumberLineCursor::GetView()
{
    TQMXNumberLine *line = GetNumberLine();
    return line ? line->GetGraphControl() : nullptr;
}

// ---- XML ----

void TQMXNumberLineCursor::ReadOwnSettings(const xml::XmlElement &element)
{
    m_start->SetText(element.attribute("start"));
    m_increment->SetText(element.attribute("increment"));
    m_tolerance->SetText(element.attribute("tolerance"));
}

void TQMXNumberLineCursor::WriteStartSettings(xml::XmlElement &element)
{
    WriteText(element, "start", m_start->Text());
    WriteText(element, "increment", m_increment->Text());
    WriteText(element, "tolerance", m_tolerance->Text());
}

// ---- review state ----

void TQMXNumberLineCursor::WriteResponseState(xml::XmlElement &data)
{
    QString text;
    if (std::isinf(Response))
        text = Response < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    else
        text = qmxGeneralText(Response);
    data.setAttribute("value", text);
}

bool TQMXNumberLineCursor::ReadResponseState(const xml::XmlElement &data)
{
    const QString text = data.attribute("value").trimmed();
    double value = 0;
    if (text.compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0)
        value = -kInf;
    else if (text.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0)
        value = kInf;
    else if (!TryStrToFloat(text, value) || std::isnan(value))
        return false;
    Response = value;
    return true;
}

// ---- values ----

double TQMXNumberLineCursor::EvaluateStart() { return m_start->EvaluateDouble(); }

void TQMXNumberLineCursor::EvaluateStartPoint(double &x, double &y)
{
    x = EvaluateStart();
    y = 0;
}

QString TQMXNumberLineCursor::FormatValue(double value)
{
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-&inf;") : QStringLiteral("&inf;");
    return TQMXPointAnswer::FormatValue(value);
}

double TQMXNumberLineCursor::GetIncrement()
{
    // An increment that has no number value (it names a missing variable,
    // a text), or is not above 0 (0 would move the point a pixel a key, a
    // negative step not at all), or is wider than the whole line (every
    // key would send the point past an end, to an infinity), is taken as
    // absent: the point steps by the line's tick spacing, so a start and
    // answers between whole numbers can still be reached.
    if (!m_increment->Text().trimmed().isEmpty()) {
        if (const std::optional<double> increment = ValueOf(*m_increment, "increment", kPointNoIncrement)) {
            const double width = lineWidth();
            if (*increment > 0 && std::isfinite(*increment) && *increment <= width)
                return *increment;
            warnIncrement(*increment, width);
        }
    }
    try {
        if (TQMXNumberLine *line = GetNumberLine())
            return line->EvaluateSetting(*line->TickSpacing, QStringLiteral("tick spacing"));
    } catch (const std::exception &) {
        // A line whose tick spacing does not evaluate steps by whole units.
    }
    return 1;
}

std::optional<std::pair<double, double>> TQMXNumberLineCursor::lineEnds()
{
    // The line's own settings, not its view's axis: the view may not have
    // been filled yet. Ends that do not evaluate are the line's to name.
    TQMXNumberLine *line = GetNumberLine();
    try {
        if (line)
            return std::pair{line->Minimum->EvaluateDouble(), line->Maximum->EvaluateDouble()};
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

double TQMXNumberLineCursor::lineWidth()
{
    const auto ends = lineEnds();
    return ends && std::isfinite(ends->second - ends->first) ? std::fabs(ends->second - ends->first) : kInf;
}

void TQMXNumberLineCursor::warnIncrement(double increment, double width)
{
    QString why;
    if (increment > 0 && std::isfinite(width)) {
        const auto ends = lineEnds();
        why = QStringLiteral("wider than the whole line (from %1 to %2)")
                  .arg(QString::number(std::min(ends->first, ends->second)),
                       QString::number(std::max(ends->first, ends->second)));
    } else if (increment > 0) {
        why = QStringLiteral("no finite step");
    } else if (ParseAttrFloat(m_increment->Text())) {
        return; // a number not above 0 was named at load
    } else {
        why = QStringLiteral("not above 0");
    }
    // Named once a value: an expression's value may change with the values.
    const QString warning = ObjectWarningHead(*this) + QStringLiteral("increment=\"%1\" is %2, %3; %4.")
                                                           .arg(m_increment->Text().trimmed(),
                                                                QString::number(increment), why,
                                                                QLatin1String(kPointNoIncrement));
    if (warning == m_incrementWarning)
        return;
    m_incrementWarning = warning;
    if (TQMXProblem *problem = Problem())
        problem->LogMessage(QStringLiteral("[Warning] ") + warning);
}

double TQMXNumberLineCursor::GetTolerance()
{
    // A tolerance read by the rule of every answer's: one that cannot be
    // read, below 0 or too wide is no tolerance, as a field's is.
    const QString &text = m_tolerance->Text();
    if (!text.trimmed().isEmpty()) {
        const TQMXTolerance tolerance = ReadTolerance(text, [this] {
            const std::optional<double> value = ValueOf(*m_tolerance, "tolerance", kPointNoTolerance);
            return value ? Variant(*value) : Variant();
        });
        if (!tolerance.NotANumber && !tolerance.Fault.isEmpty())
            warnTolerance(tolerance.Fault);
        return tolerance.Value;
    }
    if (GetFormat().isEmpty())
        return 0;
    const int decimals = ParseNumberMask(GetFormat()).Decimals;
    return decimals > 0 ? std::pow(10.0, -decimals) : 0;
}

void TQMXNumberLineCursor::warnTolerance(const QString &fault)
{
    // Named at load when the text needs no value of the problem's; else
    // once a value: an expression's value may change with the values.
    TQMXProblem *problem = Problem();
    const QString &text = m_tolerance->Text();
    if (!problem || !ToleranceLoadFault(problem->ExprContext(), text).isEmpty())
        return;
    const QString warning = ObjectWarningHead(*this) + QStringLiteral("tolerance=\"%1\" %2; %3.")
                                                           .arg(text.trimmed(), fault, QLatin1String(kPointNoTolerance));
    if (warning == m_toleranceWarning)
        return;
    m_toleranceWarning = warning;
    problem->LogMessage(QStringLiteral("[Warning] ") + warning);
}

double TQMXNumberLineCursor::ValueOnAxis(const TKXGraphAxis &axis, double x)
{
    const double lo = axis.GetMinimum(), hi = axis.GetMaximum();
    if (x < lo && !sameEnd(x, lo))
        return -kInf;
    if (x > hi && !sameEnd(x, hi))
        return kInf;
    return x;
}

std::optional<double> TQMXNumberLineCursor::firstPointX()
{
    return m_points.IsEmpty() ? std::optional<double>(0) : PointX(0);
}

TQMXValue TQMXNumberLineCursor::GetResponse() { return qmxToQVariant(VarQMXDataCreate(FormatValue(Response), Response)); }

TQMXValue TQMXNumberLineCursor::GetOutput()
{
    // A correct value that cannot be evaluated reads "?", as the answer's
    // own text does.
    const std::optional<double> x = firstPointX();
    return x ? qmxToQVariant(VarQMXDataCreate(FormatValue(*x), *x)) : TQMXValue(GetValueText());
}

// ---- grading ----

bool TQMXNumberLineCursor::IsCorrectValue()
{
    const double tolerance = GetTolerance();
    for (int i = 0; i < m_points.Count(); ++i)
        if (const std::optional<double> x = PointX(i); x && SameValueRel(*x, Response, tolerance))
            return true;
    return false;
}

// ---- status prompt ----

QString TQMXNumberLineCursor::MoveAdvice() const { return QStringLiteral("Use the arrow keys to plot your point"); }

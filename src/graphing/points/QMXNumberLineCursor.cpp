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
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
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
    // An increment that does not evaluate (it names a missing variable), or
    // is not above 0 (0 would move the point a pixel a key, a negative step
    // not at all), is taken as absent: the point steps by the line's tick
    // spacing, so a start and answers between whole numbers can still be
    // reached.
    try {
        if (!m_increment->Text().trimmed().isEmpty()) {
            const double increment = m_increment->EvaluateDouble();
            if (increment > 0 && std::isfinite(increment))
                return increment;
            warnIncrement(increment);
        }
    } catch (const std::exception &) {
        // The load named the missing variable; the line's step is used.
    }
    try {
        if (TQMXNumberLine *line = GetNumberLine())
            return line->EvaluateSetting(*line->TickSpacing, QStringLiteral("tick spacing"));
    } catch (const std::exception &) {
        // A line whose tick spacing does not evaluate steps by whole units.
    }
    return 1;
}

void TQMXNumberLineCursor::warnIncrement(double increment)
{
    // A number written as the increment was named at load; an expression
    // is named when its value is known, once a value.
    if (ParseAttrFloat(m_increment->Text()))
        return;
    const QString warning = QStringLiteral("Number-line answer <%1>: increment=\"%2\" is %3, not above 0; the line's "
                                           "tick spacing is the step, as without an increment.")
                                .arg(Name(), m_increment->Text().trimmed(), QString::number(increment));
    if (warning == m_incrementWarning)
        return;
    m_incrementWarning = warning;
    if (TQMXProblem *problem = Problem())
        problem->LogMessage(QStringLiteral("[Warning] ") + warning);
}

double TQMXNumberLineCursor::GetTolerance()
{
    if (!m_tolerance->Text().trimmed().isEmpty())
        return m_tolerance->EvaluateDouble();
    if (GetFormat().isEmpty())
        return 0;
    const int decimals = ParseNumberMask(GetFormat()).Decimals;
    return decimals > 0 ? std::pow(10.0, -decimals) : 0;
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

double TQMXNumberLineCursor::firstPointX() { return m_points.IsEmpty() ? 0 : m_points.GetPoint(0)->EvaluateX(); }

TQMXValue TQMXNumberLineCursor::GetResponse() { return qmxToQVariant(VarQMXDataCreate(FormatValue(Response), Response)); }

TQMXValue TQMXNumberLineCursor::GetOutput()
{
    const double x = firstPointX();
    return qmxToQVariant(VarQMXDataCreate(FormatValue(x), x));
}

// ---- grading ----

bool TQMXNumberLineCursor::IsCorrectValue()
{
    const double tolerance = GetTolerance();
    for (int i = 0; i < m_points.Count(); ++i)
        if (SameValueRel(m_points.GetPoint(i)->EvaluateX(), Response, tolerance))
            return true;
    return false;
}

// ---- status prompt ----

QString TQMXNumberLineCursor::MoveAdvice() const { return QStringLiteral("Use the arrow keys to plot your point"); }

// The number-line answer's element, values and texts, grading, review state
// and status prompt. Its box, marker, label and dialog:
// QMXNumberLineCursorControls.cpp.
#include "graphing/QMXNumberLineCursor.h"

#include "expr/QMXExpression.h"
#include "expr/QMXVar.h"
#include "graph/KXGraphAxis.h"
#include "graphing/QMXNumberLine.h"
#include "graphing/QMXPointAnswerInput.h"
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

IQMXExprContext *contextOf(TQMXProblem *problem) { return problem ? problem->ExprContext() : nullptr; }

// A plain setting: no reference expansion, an empty text is 0.
std::unique_ptr<TQMXExpression> newSetting(TQMXProblem *problem)
{
    auto expression = std::make_unique<TQMXExpression>(contextOf(problem));
    expression->EmptyAsZero = true;
    return expression;
}

// The bound scales with the larger magnitude, and "<=" rather than "<" lets two zeros match, as 0
// <= 0. For an end at 0 only an x of exactly 0 counts, since any other x differs from it by its
// whole size. An infinite x also passes, because both sides are then infinite.
bool sameEnd(double x, double end) { return std::fabs(x - end) <= kEndRelTolerance * std::max(std::fabs(x), std::fabs(end)); }


} // namespace

// The three settings start without an expression context, as no problem is known yet; SetProblem
// gives them one.
TQMXNumberLineCursor::TQMXNumberLineCursor(TQMXObjectHolder *holder)
    : TQMXInputObject(holder), m_start(newSetting(nullptr)), m_increment(newSetting(nullptr)),
      m_tolerance(newSetting(nullptr))
{
    Tag = QStringLiteral("nlcursor");
}

// The popup pointer is null when no hint was opened, when Reset has given it up or when Qt has
// already destroyed it, and deleting null does nothing.
TQMXNumberLineCursor::~TQMXNumberLineCursor()
{
    // The popup is the object's own; the marker and the labels belong to
    // their views, which free them.
    delete m_hint.data();
}

bool TQMXNumberLineCursor::printing() const { return Problem() && Problem()->Modes.Printing; }

void TQMXNumberLineCursor::SetProblem(TQMXProblem *problem)
{
    // Each setting holds its own context pointer, so all three must follow the object to its new
    // problem. Their trees are freed so that nothing built under the former context is evaluated
    // under the new one. A null problem leaves them with a null context.
    TQMXInputObject::SetProblem(problem);
    for (TQMXExpression *e : {m_start.get(), m_increment.get(), m_tolerance.get()}) {
        e->Problem = contextOf(problem);
        e->FreeTree();
    }
    m_points.SetProblem(problem);
}

TQMXNumberLine *TQMXNumberLineCursor::GetNumberLine()
{
    // A failed lookup is not remembered, so a number line that is created later is still found by
    // the next call. The QPointer turns null when the line is destroyed, which also leads to a new
    // lookup. Changing GraphName does not replace a line already found; Reset forgets it.
    if (!m_numberLine) {
        TQMXObjectManager *manager = GetObjectManager();
        if (!manager || GraphName.trimmed().isEmpty())
            return nullptr;
        // Only a number line object is taken.
        m_numberLine = qobject_cast<TQMXNumberLine *>(manager->FindObject(GraphName.trimmed()));
    }
    return m_numberLine.data();
}

TKXNumberLine *TQMXNumberLineCursor::GetView()
{
    TQMXNumberLine *line = GetNumberLine();
    return line ? line->GetGraphControl() : nullptr;
}

TQMXXYPointCursor *TQMXNumberLineCursor::GetMarker() const
{
    // The choice is made on each call from the problem's printing mode, so a caller should not
    // keep the pointer across a change of that mode.
    return printing() ? m_printMarker.data() : m_marker.data();
}

TKXGraphLabel *TQMXNumberLineCursor::GetAnswerLabel() const
{
    return printing() ? m_printAnswerLabel.data() : m_answerLabel.data();
}

// ---- XML ----

void TQMXNumberLineCursor::ReadXml(const xml::XmlElement &element)
{
    TQMXInputObject::ReadXml(element);
    GraphName = element.attribute("graph");
    Format = element.attribute("format");
    m_start->SetText(element.attribute("start"));
    m_increment->SetText(element.attribute("increment"));
    m_tolerance->SetText(element.attribute("tolerance"));
    ClearLabels = AttrToBool(element.attribute("clear"), false);
    Show = AttrToBool(element.attribute("show"), false);
    // The list is emptied before the children are read, so points from an earlier read don't stay
    // among the accepted ones.
    m_points.Clear();
    m_points.SetProblem(Problem());
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("points"))
            m_points.ReadXml(child);
}

void TQMXNumberLineCursor::WriteXml(xml::XmlElement &element)
{
    TQMXInputObject::WriteXml(element);
    // The trimmed text only decides whether the attribute is written; what is stored is the text
    // as it stands, outer spaces included.
    const auto writeText = [&element](const char *name, const QString &text) {
        if (!text.trimmed().isEmpty())
            element.setAttribute(name, text);
    };
    writeText("graph", GraphName);
    writeText("format", Format);
    writeText("start", m_start->Text());
    writeText("increment", m_increment->Text());
    writeText("tolerance", m_tolerance->Text());
    // Both flags are written only when set, which matches ReadXml, where a missing attribute means
    // false.
    if (ClearLabels)
        element.setAttribute("clear", QStringLiteral("1"));
    if (Show)
        element.setAttribute("show", QStringLiteral("1"));
    if (!m_points.IsEmpty()) {
        xml::XmlElement points = element.appendElement(QStringLiteral("points"));
        m_points.WriteXml(points);
    }
}

// ---- review state ----

xml::XmlElement TQMXNumberLineCursor::SaveState(xml::XmlElement &reviewParent)
{
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    QString text;
    // Infinities get words of their own that LoadState matches before it tries a number: minus
    // infinity is saved as "-INF" and comes back as -kInf. The display text of FormatValue is not
    // used here, as it is an entity and its mask could round the value.
    if (std::isinf(Response))
        text = Response < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    else
        text = qmxGeneralText(Response);
    data.setAttribute("value", text);
    return data;
}

void TQMXNumberLineCursor::LoadState(const xml::XmlElement &element)
{
    const QString text = element.attribute("value").trimmed();
    double value = 0;
    // The words are compared without regard to case and before the number conversion. On text that
    // is neither word nor number, Response and Graded both keep their former values.
    if (text.compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0)
        value = -kInf;
    else if (text.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0)
        value = kInf;
    else if (!TryStrToFloat(text, value) || std::isnan(value))
        return; // what does not convert is ignored
    Response = value;
    // The restored value survives the next computation of values.
    Graded = true;
}

// ---- values ----

double TQMXNumberLineCursor::EvaluateStart() { return m_start->Evaluate().toDouble(); }

void TQMXNumberLineCursor::Calculate()
{
    TQMXInputObject::Calculate();
    // Until the object is graded, each calculation puts the response back to the start value. Once
    // Graded is set, by LoadState for example, the student's value is kept.
    if (!Graded)
        Response = EvaluateStart();
}

void TQMXNumberLineCursor::Clear()
{
    TQMXInputObject::Clear();
    m_points.Clear();
}

void TQMXNumberLineCursor::Reset()
{
    TQMXInputObject::Reset();
    // Their owners free them; the object only forgets them.
    m_numberLine.clear();
    m_answerLabel.clear();
    m_printAnswerLabel.clear();
    m_marker.clear();
    m_printMarker.clear();
    // With Placed false, SaveResponse no longer takes PlacedValue, which still holds the position
    // of the forgotten marker.
    Placed = false;
    // The deletion waits for the event loop, so the popup may still be finishing an event of its
    // own. Clearing the pointer afterwards keeps the destructor from deleting it a second time.
    if (m_hint)
        m_hint->deleteLater();
    m_hint.clear();
}

QString TQMXNumberLineCursor::FormatValue(double value)
{
    // Infinities are handled before the mask is chosen, so they read the same under every format.
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-&inf;") : QStringLiteral("&inf;");
    const QString mask = GetFormat().isEmpty() ? QStringLiteral("#") : GetFormat();
    if (Problem())
        return Problem()->ExprContext()->FormatNumber(value, mask);
    return FormatNumberByMask(mask, currDollar, value);
}

double TQMXNumberLineCursor::GetIncrement()
{
    // The try covers both sources, so a failing tick spacing also ends in the step of 1, as does a
    // missing number line.
    try {
        if (!m_increment->Text().trimmed().isEmpty())
            return m_increment->Evaluate().toDouble();
        if (TQMXNumberLine *line = GetNumberLine())
            return line->EvaluateSetting(*line->TickSpacing, QStringLiteral("tick spacing"));
    } catch (const std::exception &) {
        // An increment that does not evaluate steps by whole units.
    }
    return 1;
}

double TQMXNumberLineCursor::GetTolerance()
{
    if (!m_tolerance->Text().trimmed().isEmpty())
        return m_tolerance->Evaluate().toDouble();
    if (GetFormat().isEmpty())
        return 0;
    // A mask with two decimal places gives 10^-2 = 0.01; one without decimals gives 0.
    const int decimals = ParseNumberMask(GetFormat()).Decimals;
    return decimals > 0 ? std::pow(10.0, -decimals) : 0;
}

double TQMXNumberLineCursor::ValueOnAxis(const TKXGraphAxis &axis, double x)
{
    // On an axis from -5 to 5, 3 stays 3, 7 becomes plus infinity and -6 minus infinity, while -5
    // itself is kept as a finite value.
    const double lo = axis.GetMinimum(), hi = axis.GetMaximum();
    if (x < lo && !sameEnd(x, lo))
        return -kInf;
    if (x > hi && !sameEnd(x, hi))
        return kInf;
    return x;
}

double TQMXNumberLineCursor::firstPointX() { return m_points.IsEmpty() ? 0 : m_points.GetPoint(0)->EvaluateX(); }

QString TQMXNumberLineCursor::GetPointText(int index) { return m_points.PointText(index); }

QString TQMXNumberLineCursor::GetPointValueText(int index)
{
    return m_points.PointValueText(index, [this](double v) { return FormatValue(v); });
}

TQMXValue TQMXNumberLineCursor::GetResponse() { return qmxToQVariant(VarQMXDataCreate(FormatValue(Response), Response)); }

TQMXValue TQMXNumberLineCursor::GetOutput()
{
    // Only the first accepted point is shown as the correct value, though grading accepts any of
    // them; without points the output is 0.
    const double x = firstPointX();
    return qmxToQVariant(VarQMXDataCreate(FormatValue(x), x));
}

void TQMXNumberLineCursor::GetSolutionsText(QString &text)
{
    text = m_points.PointLines();
    // The solution lines follow the points.
    TQMXInputObject::GetSolutionsText(text);
}

void TQMXNumberLineCursor::GetSolutionValuesText(QString &text)
{
    text = m_points.PointValueLines([this](double v) { return FormatValue(v); });
    TQMXInputObject::GetSolutionValuesText(text);
}

// ---- grading ----

bool TQMXNumberLineCursor::IsCorrectValue()
{
    // One matching point is enough, and an empty list makes every response incorrect.
    const double tolerance = GetTolerance();
    for (int i = 0; i < m_points.Count(); ++i)
        if (SameValueRel(m_points.GetPoint(i)->EvaluateX(), Response, tolerance))
            return true;
    return false;
}

void TQMXNumberLineCursor::SaveResponse(TQMXControlInfo *)
{
    // When the problem takes no input or no marker is placed, Response stays as it is, so a
    // restored value is not overwritten by a marker position.
    if (Problem() && Problem()->AcceptsInput() && Placed)
        Response = PlacedValue;
}

TQMXGradeCode TQMXNumberLineCursor::Grade(TQMXControlInfo *info)
{
    TQMXInputObject::Grade(info);
    // The marker's position must be taken over before the comparison, because IsCorrectValue looks
    // only at Response.
    SaveResponse(info);
    const TQMXGradeCode code = IsCorrectValue() ? gcCorrect : gcIncorrect;
    Correct = code == gcCorrect;
    Score = Correct ? GetMaxPoints() : 0;
    return code;
}

void TQMXNumberLineCursor::ShowGrade(TQMXControlInfo *, TQMXGradeCode code)
{
    // The focus goes to the on-screen marker even while printing, as this reads m_marker and not
    // GetMarker.
    if (code != gcCorrect && m_marker)
        m_marker->SetFocused(true);
}

// ---- status prompt ----

bool TQMXNumberLineCursor::GetStatusPrompt(TQMXControlInfo *, QString &text)
{
    TQMXXYPointCursor *marker = GetMarker();
    text = PointAnswerPrompt(marker, Problem() && Problem()->Modes.TestItem, QStringLiteral("Use the arrow keys to plot your point"));
    return marker != nullptr;
}

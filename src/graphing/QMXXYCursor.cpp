// The XY point answer's element, values and texts, grading, review state
// and status prompt. Its controls, marker and labels: QMXXYCursorControls.cpp.
#include "graphing/QMXXYCursor.h"

#include "expr/QMXExpression.h"
#include "expr/QMXVar.h"
#include "graph/KXGraphLabel.h"
#include "graphing/QMXPointAnswerGraph.h"
#include "graphing/QMXPointAnswerInput.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"
#include "equation/frmResponseHint.h"

namespace {

// Expressions may exist before the object has a problem; they then get a null context, which
// SetProblem replaces later.
IQMXExprContext *contextOf(TQMXProblem *problem) { return problem ? problem->ExprContext() : nullptr; }

// A start coordinate: no reference expansion, an empty text is 0.
std::unique_ptr<TQMXExpression> newStartExpression(TQMXProblem *problem)
{
    auto expression = std::make_unique<TQMXExpression>(contextOf(problem));
    expression->EmptyAsZero = true;
    return expression;
}


} // namespace

TQMXXYCursor::TQMXXYCursor(TQMXObjectHolder *holder)
    : TQMXInputObject(holder), m_startX(newStartExpression(nullptr)), m_startY(newStartExpression(nullptr))
{
    Tag = QStringLiteral("xycursor");
}

TQMXXYCursor::~TQMXXYCursor()
{
    // The popup is the object's own; the marker and the labels belong to
    // their graphs, which free them.
    delete m_hint.data();
}

bool TQMXXYCursor::printing() const { return Problem() && Problem()->Modes.Printing; }

// The start expressions and the points keep the context they were given, so each has to be told of
// the new problem.
void TQMXXYCursor::SetProblem(TQMXProblem *problem)
{
    TQMXInputObject::SetProblem(problem);
    m_startX->Problem = contextOf(problem);
    m_startY->Problem = contextOf(problem);
    // A tree built under the old context must not be reused, so both are discarded and built again
    // from the text when next evaluated.
    m_startX->FreeTree();
    m_startY->FreeTree();
    m_points.SetProblem(problem);
}

// ---- graph lookup ----

IQMXPointAnswerGraph *TQMXXYCursor::GetGraphObject()
{
    // The object is stored only after it proves to be a point answer graph. A failed search is not
    // remembered, so a later call tries again.
    if (!m_graphObject) {
        TQMXObjectManager *manager = GetObjectManager();
        if (!manager || GraphName.trimmed().isEmpty())
            return nullptr;
        TQMXNamedObject *object = manager->FindObject(GraphName.trimmed());
        if (!dynamic_cast<IQMXPointAnswerGraph *>(object))
            return nullptr;
        m_graphObject = object;
    }
    return dynamic_cast<IQMXPointAnswerGraph *>(m_graphObject.data());
}

// Screen and print have separate markers; the current mode decides which one callers get.
TQMXXYPointCursor *TQMXXYCursor::GetMarker() const { return printing() ? m_printMarker.data() : m_marker.data(); }

TKXGraphLabel *TQMXXYCursor::GetAnswerLabel() const
{
    return printing() ? m_printAnswerLabel.data() : m_answerLabel.data();
}

// ---- XML ----

void TQMXXYCursor::CheckReferences()
{
    // A bad graph name only raises a warning. GetGraphObject then returns null, which its callers
    // have to expect.
    TQMXObjectManager *manager = GetObjectManager();
    if (manager && !dynamic_cast<IQMXPointAnswerGraph *>(manager->FindObject(GraphName.trimmed())))
        Warn(QStringLiteral("Point answer <%1>: graph=\"%2\" names no graph of the problem; the answer cannot be shown "
                            "or given.")
                 .arg(Name(), GraphName));
}

void TQMXXYCursor::ReadXml(const xml::XmlElement &element)
{
    TQMXInputObject::ReadXml(element);
    GraphName = element.attribute("graph");
    Format = element.attribute("format");
    m_startX->SetText(element.attribute("startx"));
    m_startY->SetText(element.attribute("starty"));
    ClearLabels = AttrToBool(element.attribute("clear"), false);
    Show = AttrToBool(element.attribute("show"), false);
    CustomCorrectAnswer = AttrToBool(element.attribute("customcorrectanswer"), false);
    CustomAnswerX.clear();
    CustomAnswerY.clear();
    // The custom texts are read only when the flag is set. Clearing them first keeps texts of an
    // earlier read from staying behind when it is not.
    if (CustomCorrectAnswer) {
        CustomAnswerX = element.attribute("customanswerx");
        CustomAnswerY = element.attribute("customanswery");
    }
    // Emptied first, so reading the element a second time replaces the correct points and does not
    // double them.
    m_points.Clear();
    m_points.SetProblem(Problem());
    for (const xml::XmlElement &child : element.childElements())
        if (child.hasTag("points"))
            m_points.ReadXml(child);
}

void TQMXXYCursor::WriteXml(xml::XmlElement &element)
{
    TQMXInputObject::WriteXml(element);
    // Blank texts are left out, since a missing attribute reads back as empty.
    const auto writeText = [&element](const char *name, const QString &text) {
        if (!text.trimmed().isEmpty())
            element.setAttribute(name, text);
    };
    writeText("graph", GraphName);
    writeText("format", Format);
    writeText("startx", m_startX->Text());
    writeText("starty", m_startY->Text());
    if (ClearLabels)
        element.setAttribute("clear", QStringLiteral("1"));
    if (Show)
        element.setAttribute("show", QStringLiteral("1"));
    // Both coordinates are written along with the flag, even when blank, unlike the texts above.
    if (CustomCorrectAnswer) {
        element.setAttribute("customcorrectanswer", QStringLiteral("1"));
        element.setAttribute("customanswerx", CustomAnswerX);
        element.setAttribute("customanswery", CustomAnswerY);
    }
    if (!m_points.IsEmpty()) {
        xml::XmlElement points = element.appendElement(QStringLiteral("points"));
        m_points.WriteXml(points);
    }
}

// ---- review state ----

xml::XmlElement TQMXXYCursor::SaveState(xml::XmlElement &reviewParent)
{
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    // The numbers bypass FormatValue on purpose: the answer's display mask could round them, and
    // the restored point might then grade differently.
    data.setAttribute("valuex", qmxGeneralText(ResponseX));
    data.setAttribute("valuey", qmxGeneralText(ResponseY));
    return data;
}

void TQMXXYCursor::LoadState(const xml::XmlElement &element)
{
    // What does not convert is ignored; a good "valuex" is kept even when
    // "valuey" then fails, but the point is not marked as restored.
    double value = 0;
    if (!TryStrToFloat(element.attribute("valuex").trimmed(), value))
        return;
    ResponseX = value;
    if (!TryStrToFloat(element.attribute("valuey").trimmed(), value))
        return;
    ResponseY = value;
    // Besides marking the restore as complete, this stops Calculate from putting the start point
    // over the restored response.
    Graded = true;
}

// ---- values ----

void TQMXXYCursor::EvaluateStart(double &x, double &y)
{
    x = m_startX->Evaluate().toDouble();
    y = m_startY->Evaluate().toDouble();
}

void TQMXXYCursor::Calculate()
{
    // The base class goes first, and the start point is evaluated afterwards, so a point not yet
    // graded returns to its start with every new computation.
    TQMXInputObject::Calculate();
    // A graded or restored point survives a new computation of values.
    if (!Graded)
        EvaluateStart(ResponseX, ResponseY);
}

void TQMXXYCursor::Clear()
{
    TQMXInputObject::Clear();
    m_points.Clear();
}

void TQMXXYCursor::Reset()
{
    TQMXInputObject::Reset();
    // Their owners free them; the object only forgets them.
    m_graphObject.clear();
    m_answerLabel.clear();
    m_printAnswerLabel.clear();
    m_responseLabel.clear();
    m_printResponseLabel.clear();
    m_marker.clear();
    m_printMarker.clear();
    // Otherwise SaveResponse would copy the place of the marker just forgotten over the new
    // response.
    Placed = false;
    // Unlike the items above, the popup belongs to this object and must be freed here. Deletion is
    // deferred to the event loop, and the pointer is cleared so the destructor does not delete it
    // as well.
    if (m_hint)
        m_hint->deleteLater();
    m_hint.clear();
}

QString TQMXXYCursor::FormatValue(double value)
{
    // Without a format the mask "#" is used. With a problem its expression context does the
    // formatting; without one the mask is applied directly with currDollar.
    const QString mask = GetFormat().isEmpty() ? QStringLiteral("#") : GetFormat();
    if (Problem())
        return Problem()->ExprContext()->FormatNumber(value, mask);
    return FormatNumberByMask(mask, currDollar, value);
}

QString TQMXXYCursor::ResponseText()
{
    return QLatin1Char('(') + FormatValue(ResponseX) + QLatin1Char(',') + FormatValue(ResponseY) + QLatin1Char(')');
}

TQMXValue TQMXXYCursor::pairValue(double x, double y)
{
    // Each coordinate carries both its formatted text and its number, so it can be shown in the
    // answer's format while the full value stays available.
    return qmxToQVariant(VarOrderedPairCreate(VarQMXDataCreate(FormatValue(x), x), VarQMXDataCreate(FormatValue(y), y)));
}

TQMXValue TQMXXYCursor::GetResponse() { return pairValue(ResponseX, ResponseY); }

TQMXValue TQMXXYCursor::GetOutput()
{
    // With no correct point defined the output is the pair (0,0), and nothing is evaluated.
    if (m_points.IsEmpty())
        return pairValue(0, 0);
    TQMXPoint *first = m_points.GetPoint(0);
    return pairValue(first->EvaluateX(), first->EvaluateY());
}

QString TQMXXYCursor::GetPointText(int index) { return m_points.PointText(index); }

QString TQMXXYCursor::GetPointValueText(int index)
{
    return m_points.PointValueText(index, [this](double v) { return FormatValue(v); });
}

void TQMXXYCursor::GetSolutionsText(QString &text)
{
    // Assigning drops whatever the caller had in text. The base call must come second so that it
    // can add to the point lines.
    text = m_points.PointLines();
    // The solution lines follow the points.
    TQMXInputObject::GetSolutionsText(text);
}

void TQMXXYCursor::GetSolutionValuesText(QString &text)
{
    text = m_points.PointValueLines([this](double v) { return FormatValue(v); });
    TQMXInputObject::GetSolutionValuesText(text);
}

// ---- grading ----

bool TQMXXYCursor::IsCorrectPoint()
{
    // One matching point is enough, but both coordinates must match that same point: with (1,2)
    // and (3,4) as answers, a response of (1,4) is wrong. SameValueRel allows for small rounding
    // differences. An empty list gives false, so no response can then be correct.
    for (int i = 0; i < m_points.Count(); ++i) {
        TQMXPoint *point = m_points.GetPoint(i);
        if (SameValueRel(point->EvaluateX(), ResponseX) && SameValueRel(point->EvaluateY(), ResponseY))
            return true;
    }
    return false;
}

void TQMXXYCursor::SaveResponse(TQMXControlInfo *)
{
    // Copies the marker's last place only while input is accepted and Placed is set. Otherwise the
    // start point or the restored point stays as the response.
    if (Problem() && Problem()->AcceptsInput() && Placed) {
        ResponseX = PlacedX;
        ResponseY = PlacedY;
    }
}

TQMXGradeCode TQMXXYCursor::Grade(TQMXControlInfo *info)
{
    TQMXInputObject::Grade(info);
    // The response must be fetched before it is compared, or the grade would be for an older place
    // of the marker.
    SaveResponse(info);
    const TQMXGradeCode code = IsCorrectPoint() ? gcCorrect : gcIncorrect;
    Correct = code == gcCorrect;
    // There is no partial credit: with a maximum of 5 the score is either 5 or 0.
    Score = Correct ? GetMaxPoints() : 0;
    return code;
}

void TQMXXYCursor::ShowGrade(TQMXControlInfo *, TQMXGradeCode code)
{
    // After a wrong answer the screen marker gets the focus, ready to be moved again. A correct
    // answer leaves the focus alone.
    if (code != gcCorrect && m_marker)
        m_marker->SetFocused(true);
}

// ---- status prompt ----

bool TQMXXYCursor::GetStatusPrompt(TQMXControlInfo *, QString &text)
{
    TQMXXYPointCursor *marker = GetMarker();
    // The text is filled in even without a marker; the return value tells the caller whether there
    // is one for the prompt to describe.
    text = PointAnswerPrompt(marker, Problem() && Problem()->Modes.TestItem, QStringLiteral("Use the arrow keys to move the graph cursor"));
    return marker != nullptr;
}

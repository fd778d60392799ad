// The XY point answer's element, values and texts, grading, review state
// and status prompt. Its controls, marker and labels: QMXXYCursorControls.cpp.
#include "graphing/points/QMXXYCursor.h"

#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"
#include "graph/KXGraphLabel.h"
#include "graphing/xy/QMXPointAnswerGraph.h"
#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"
#include "utils/KXMath.h"
#include "utils/KXStrUtils.h"

// The start expressions come from AddSetting; this class keeps plain pointers to them and frees
// neither.
TQMXXYCursor::TQMXXYCursor(TQMXObjectHolder *holder)
    : TQMXPointAnswer(holder), m_startX(AddSetting()), m_startY(AddSetting())
{
    Tag = QStringLiteral("xycursor");
}

// ---- graph lookup ----

IQMXPointAnswerGraph *TQMXXYCursor::GetGraphObject()
{
    // The graph is held in a QPointer, so a deleted graph reads as null and the next call looks it
    // up by name again. A failed lookup is not remembered: each later call tries again.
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

// ---- XML ----

void TQMXXYCursor::ReadOwnSettings(const xml::XmlElement &element)
{
    m_startX->SetText(element.attribute("startx"));
    m_startY->SetText(element.attribute("starty"));
    CustomCorrectAnswer = AttrToBool(element.attribute("customcorrectanswer"), false);
    CustomAnswerX.clear();
    CustomAnswerY.clear();
    // The custom texts are taken only with the flag set. An element that has the texts but no flag
    // loads them empty, and the next write leaves them out.
    if (CustomCorrectAnswer) {
        CustomAnswerX = element.attribute("customanswerx");
        CustomAnswerY = element.attribute("customanswery");
    }
}

void TQMXXYCursor::WriteStartSettings(xml::XmlElement &element)
{
    WriteText(element, "startx", m_startX->Text());
    WriteText(element, "starty", m_startY->Text());
}

void TQMXXYCursor::WriteAnswerSettings(xml::XmlElement &element)
{
    if (CustomCorrectAnswer) {
        element.setAttribute("customcorrectanswer", QStringLiteral("1"));
        element.setAttribute("customanswerx", CustomAnswerX);
        element.setAttribute("customanswery", CustomAnswerY);
    }
}

// ---- review state ----

void TQMXXYCursor::WriteResponseState(xml::XmlElement &data)
{
    // Stored through qmxGeneralText instead of FormatValue, so the answer's display format plays
    // no part in the value that is restored.
    data.setAttribute("valuex", qmxGeneralText(ResponseX));
    data.setAttribute("valuey", qmxGeneralText(ResponseY));
}

bool TQMXXYCursor::ReadResponseState(const xml::XmlElement &data)
{
    double value = 0;
    if (!TryStrToFloat(data.attribute("valuex").trimmed(), value))
        return false;
    ResponseX = value;
    if (!TryStrToFloat(data.attribute("valuey").trimmed(), value))
        return false;
    ResponseY = value;
    return true;
}

// ---- values ----

void TQMXXYCursor::EvaluateStart(double &x, double &y)
{
    // The references are filled one after the other: when the y expression throws, x already holds
    // its new value.
    x = m_startX->EvaluateDouble();
    y = m_startY->EvaluateDouble();
}

void TQMXXYCursor::ForgetGraph()
{
    // Drops the references only; nothing is deleted here. The next GetGraphObject searches by name
    // again, and the next wrong answer gets a new ring.
    m_graphObject.clear();
    m_responseLabel.clear();
    m_printResponseLabel.clear();
}

QString TQMXXYCursor::ResponseText()
{
    return QLatin1Char('(') + FormatValue(ResponseX) + QLatin1Char(',') + FormatValue(ResponseY) + QLatin1Char(')');
}

TQMXValue TQMXXYCursor::pairValue(double x, double y)
{
    // Each coordinate carries its formatted text together with the unrounded number.
    return qmxToQVariant(VarOrderedPairCreate(VarQMXDataCreate(FormatValue(x), x), VarQMXDataCreate(FormatValue(y), y)));
}

TQMXValue TQMXXYCursor::GetResponse() { return pairValue(ResponseX, ResponseY); }

TQMXValue TQMXXYCursor::GetOutput()
{
    // Without accepted points the output is (0,0), the same point that ShowCorrectAnswerText puts
    // in the box.
    if (m_points.IsEmpty())
        return pairValue(0, 0);
    // A correct point that cannot be evaluated reads "(?,?)", as the
    // answer's own text does.
    const std::optional<double> x = PointX(0), y = PointY(0);
    return x && y ? pairValue(*x, *y) : TQMXValue(GetValueText());
}

// ---- grading ----

bool TQMXXYCursor::IsCorrectPoint()
{
    // Both coordinates must match within one accepted point. With (1,2) and (3,4) accepted, a
    // response of (1,4) matches neither and is wrong. An empty list accepts nothing.
    for (int i = 0; i < m_points.Count(); ++i) {
        const std::optional<double> x = PointX(i), y = PointY(i);
        if (x && y && SameValueRel(*x, ResponseX) && SameValueRel(*y, ResponseY))
            return true;
    }
    return false;
}

// ---- status prompt ----

QString TQMXXYCursor::MoveAdvice() const { return QStringLiteral("Use the arrow keys to move the graph cursor"); }

/*
 * Stores accepted points as pairs of expressions and moves them to and from "pt" elements. The
 * list owns its points and remembers the problem, so points added later are bound to it as they
 * are made, while a change of problem is passed on to those already there. Texts are kept as
 * written; numbers arise only when a coordinate is evaluated.
 */
#include "graphing/points/QMXPointList.h"

#include "expr/QMXExpression.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

namespace {

// A null problem gives a null context, so points can be made before their problem is set.
IQMXExprContext *contextOf(TQMXProblem *problem) { return problem ? problem->ExprContext() : nullptr; }

} // namespace

TQMXPoint::TQMXPoint(TQMXProblem *problem)
    : m_problem(problem), m_x(TQMXExpression::CreateExpanding(contextOf(problem))),
      m_y(TQMXExpression::CreateExpanding(contextOf(problem)))
{
}

TQMXPoint::~TQMXPoint() = default;

void TQMXPoint::SetProblem(TQMXProblem *problem)
{
    m_problem = problem;
    m_x->Problem = contextOf(problem);
    m_y->Problem = contextOf(problem);
    // Freed after the context changes, so no tree built under the earlier problem is kept.
    m_x->FreeTree();
    m_y->FreeTree();
}

double TQMXPoint::EvaluateX() { return m_x->EvaluateDouble(); }
double TQMXPoint::EvaluateY() { return m_y->EvaluateDouble(); }

void TQMXPoint::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("x", m_x->Text());
    element.setAttribute("y", m_y->Text());
}

void TQMXPoint::ReadXml(const xml::XmlElement &element)
{
    m_x->SetText(element.attribute("x"));
    m_y->SetText(element.attribute("y"));
}

void TQMXPointList::SetProblem(TQMXProblem *problem)
{
    m_problem = problem;
    for (const auto &point : m_items)
        point->SetProblem(problem);
}

TQMXPoint *TQMXPointList::AddPoint(int index)
{
    auto point = std::make_unique<TQMXPoint>(m_problem);
    // Taken before the move empties the unique_ptr; the list stays the owner.
    TQMXPoint *result = point.get();
    // With three points, index 1 inserts before the second, while -1 or 3 appends.
    if (index < 0 || index >= int(m_items.size()))
        m_items.push_back(std::move(point));
    else
        m_items.insert(m_items.begin() + index, std::move(point));
    return result;
}

void TQMXPointList::WriteXml(xml::XmlElement &points) const
{
    for (const auto &point : m_items) {
        xml::XmlElement child = points.appendElement(QStringLiteral("pt"));
        point->WriteXml(child);
    }
}

void TQMXPointList::ReadXml(const xml::XmlElement &points)
{
    // Points are appended to those already held, so reading twice without emptying the list would
    // double them.
    for (const xml::XmlElement &child : points.childElements())
        if (child.hasTag("pt"))
            AddPoint(-1)->ReadXml(child);
}

QString TQMXPointList::PointText(int index) const
{
    TQMXPoint *point = GetPoint(index);
    return QLatin1Char('(') + point->X().Text() + QLatin1Char(',') + point->Y().Text() + QLatin1Char(')');
}

QString TQMXPointList::PointLines() const
{
    // An empty list gives an empty text, and the last line has no break after it.
    QStringList lines;
    for (int i = 0; i < Count(); ++i)
        lines << PointText(i);
    return lines.join(QStringLiteral("\r\n"));
}

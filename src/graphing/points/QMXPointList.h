// The accepted answer points of the point answers ("xycursor", "nlcursor"):
// each point is a pair of expressions, so an accepted point may depend on
// the problem's variables. The list reads and writes the "pt" children of a
// "points" element; its order matters, since the answers show the first
// point as the correct answer.
#pragma once

#include "platform/xml/XmlDom.h"

#include <QString>
#include <memory>
#include <vector>

class TQMXExpression;
class TQMXProblem;

class TQMXPoint
{
public:
    explicit TQMXPoint(TQMXProblem *problem);
    ~TQMXPoint();
    TQMXPoint(const TQMXPoint &) = delete;
    TQMXPoint &operator=(const TQMXPoint &) = delete;

    TQMXProblem *Problem() const { return m_problem; }
    void SetProblem(TQMXProblem *problem);
    // Expanding expressions: references are expanded before parsing and an
    // empty text evaluates to 0.
    TQMXExpression &X() { return *m_x; }
    TQMXExpression &Y() { return *m_y; }
    // The evaluated coordinates; evaluation errors propagate.
    double EvaluateX();
    double EvaluateY();

    // Both "x" and "y" are always written, also when a text is empty.
    void WriteXml(xml::XmlElement &element) const;
    // A missing attribute reads as an empty text (which evaluates to 0).
    void ReadXml(const xml::XmlElement &element);

private:
    TQMXProblem *m_problem;
    std::unique_ptr<TQMXExpression> m_x;
    std::unique_ptr<TQMXExpression> m_y;
};

class TQMXPointList
{
public:
    explicit TQMXPointList(TQMXProblem *problem = nullptr) : m_problem(problem) {}

    TQMXProblem *Problem() const { return m_problem; }
    void SetProblem(TQMXProblem *problem);
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TQMXPoint *GetPoint(int index) const { return m_items.at(size_t(index)).get(); }
    // A new point of the list's problem: appended for a negative index,
    // else inserted there (an index past the end appends).
    TQMXPoint *AddPoint(int index = -1);
    void Clear() { m_items.clear(); }

    // "(x,y)" of point i from its texts.
    QString PointText(int index) const;
    // Every point so, one a line (CR LF between).
    QString PointLines() const;

    // One "pt" child per point, in list order, appended to `points`.
    void WriteXml(xml::XmlElement &points) const;
    // Appends a point for every "pt" child (any case) in document order;
    // other children are skipped. The list is not emptied first.
    void ReadXml(const xml::XmlElement &points);

private:
    TQMXProblem *m_problem;
    std::vector<std::unique_ptr<TQMXPoint>> m_items;
};

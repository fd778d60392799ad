// One hint a Socratic step offers: what it says, what it costs and where it
// leads. Choosing it charges its points against the problem, records the
// choice for the replay of the student's path and shows a header line with
// the cost, then either moves along the step chain to its target or, for a
// link hint, shows the header with a link to the target.
#pragma once

#include <QString>

class TQMXProblem;
class TQMXSocraticStep;
namespace rv {
class RichView;
}
namespace xml {
class XmlElement;
}

class TQMXSocraticHint
{
public:
    explicit TQMXSocraticHint(TQMXSocraticStep *step) : Step(step) {}

    TQMXSocraticStep *Step;
    QString Text;      // "text"
    QString Summary;   // "summary"
    QString Condition; // "cond": when a "hintinc" entry is offered
    QString Nav;       // "nav": the step (or target word) to go to
    int Points = 0;    // "points": cost before scaling
    bool Link = false; // "link"
    bool Used = false;
    QString Group; // "group": hints of one group share their cost
    // The built-in "show the complete solution" entry of a step.
    bool SolutionEntry = false;

    QString GetText() const;
    QString GetSummary() const;
    // The points less what the group already charged, not below 0.
    int GetPointsLeft() const;
    // What choosing the hint costs now: the points left scaled by the
    // problem's multiplier (halves to even); the solution entry never costs
    // more than the exercise or the current solution step still gives.
    int GetPoints() const;
    bool IsSolutionHint() const { return SolutionEntry; }
    bool IsRestart() const;
    // Charges, records and shows the hint (the shell confirmed it first).
    void Choose();
    // The same into an editor while a stored path is printed; stores no
    // responses.
    void ShowInEditor(rv::RichView *editor);

    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;
    // Copies the effective values of another hint.
    void Assign(const TQMXSocraticHint &other);

    // The header shown once the hint is chosen: "rvxml" with the summary and
    // the cost, and with `withLink` a hyperlink run to the target.
    QString HeaderXml(int points, bool withLink) const;
    // The cost scaled by a multiplier, halves to even.
    static int ScalePoints(int points, double multiplier);

private:
    TQMXProblem *Problem() const;
    // Steps 1-4 of a choice: the cost, the group value and the records.
    int Charge(bool storeResponses);
};

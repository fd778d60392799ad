// A Socratic hint: its texts, its cost, its XML and what choosing it does.
#include "problem/QMXSocraticHint.h"

#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "problem/QMXSocraticStep.h"
#include "problem/QMXStep.h"

#include <algorithm>
#include <cmath>

namespace {

QString escapeText(const QString &text) { return text.toHtmlEscaped(); }

} // namespace

TQMXProblem *TQMXSocraticHint::Problem() const
{
    TQMXStep *step = Step ? Step->OwnerStep : nullptr;
    return step ? step->GetProblem() : nullptr;
}

QString TQMXSocraticHint::GetText() const
{
    if (Text.isEmpty() && SolutionEntry)
        return QStringLiteral("Show the complete solution");
    return Text;
}

QString TQMXSocraticHint::GetSummary() const
{
    if (!Summary.isEmpty())
        return Summary;
    if (!Text.isEmpty())
        return Text;
    return SolutionEntry ? QStringLiteral("Solution") : QString();
}

bool TQMXSocraticHint::IsRestart() const { return Nav == QLatin1String(TQMXSocraticStep::kRestartTarget); }

int TQMXSocraticHint::ScalePoints(int points, double multiplier)
{
    const double scaled = std::nearbyint(double(points) * multiplier); // halves to even
    if (!(scaled > 0))
        return 0;
    return scaled >= 1e9 ? 1000000000 : int(scaled);
}

int TQMXSocraticHint::GetPointsLeft() const
{
    TQMXProblem *problem = Problem();
    const int taken = problem && !Group.isEmpty() ? problem->GetSocraticValue(Group) : 0;
    return std::max(0, Points - taken);
}

int TQMXSocraticHint::GetPoints() const
{
    TQMXProblem *problem = Problem();
    int points = ScalePoints(GetPointsLeft(), problem ? problem->PointMultiplier : 1.0);
    if (SolutionEntry && problem) {
        points = std::min(points, problem->GetSocraticPointsLeft());
        if (!Nav.isEmpty() && problem->FindElement(Nav))
            points = std::min(points, std::max(0, problem->SocraticMaxPoints));
    }
    return points;
}

QString TQMXSocraticHint::HeaderXml(int points, bool withLink) const
{
    QString xml = QStringLiteral("<rvxml><document><text textstyle=\"HintHeader\" parastyle=\"HintHeader\">") +
                  escapeText(GetSummary()) + QStringLiteral(" (") + QString::number(points) +
                  QStringLiteral(" points)</text>");
    if (withLink)
        xml += QStringLiteral("<text textstyle=\"_Hyperlink\" hint=\"") + escapeText(Nav) + QStringLiteral("\">") +
               escapeText(GetSummary()) + QStringLiteral("</text>");
    return xml + QStringLiteral("</document></rvxml>");
}

int TQMXSocraticHint::Charge(bool storeResponses)
{
    TQMXProblem *problem = Problem();
    const int points = GetPoints();
    if (!problem)
        return points;
    if (!Group.isEmpty())
        problem->SetSocraticValue(Group, points);
    problem->RecordSocraticPoints(GetText(), points);
    problem->RecordSocraticNavigation(Nav);
    if (storeResponses)
        problem->StoreResponses();
    return points;
}

void TQMXSocraticHint::Choose()
{
    TQMXProblem *problem = Problem();
    const int points = Charge(true);
    if (!problem)
        return;
    if (Link) {
        problem->ChooseHintText(HeaderXml(points, true), points);
        Used = true;
    } else {
        problem->NavigateSocratic(Nav, points, HeaderXml(points, false), IsSolutionHint());
    }
}

void TQMXSocraticHint::ShowInEditor(rv::RichView *editor)
{
    TQMXProblem *problem = Problem();
    const int points = Charge(false);
    if (!problem)
        return;
    if (Link) {
        problem->AppendHintText(editor, HeaderXml(points, true), points);
        if (!problem->Modes.Printing)
            Used = true;
    } else {
        problem->ShowHintChain(editor, Nav, HeaderXml(points, false), points);
    }
}

void TQMXSocraticHint::ReadXml(const xml::XmlElement &element)
{
    Text = element.attribute("text");
    Summary = element.attribute("summary");
    Condition = element.attribute("cond");
    Nav = element.attribute("nav");
    Points = AttrToInt(element.attribute("points"), 0);
    Link = AttrToBool(element.attribute("link"), false);
    Group = element.attribute("group");
}

void TQMXSocraticHint::WriteXml(xml::XmlElement &element) const
{
    auto put = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            element.setAttribute(name, value);
    };
    put("text", Text);
    put("summary", Summary);
    put("cond", Condition);
    put("nav", Nav);
    if (Points != 0)
        element.setAttribute("points", QString::number(Points));
    if (Link)
        element.setAttribute("link", QStringLiteral("1"));
    put("group", Group);
}

void TQMXSocraticHint::Assign(const TQMXSocraticHint &other)
{
    Text = other.GetText();
    Summary = other.GetSummary();
    Points = other.GetPointsLeft();
    Condition = other.Condition;
    Nav = other.Nav;
    Link = other.Link;
    Used = other.Used;
    Group = other.Group;
    Step = other.Step;
}

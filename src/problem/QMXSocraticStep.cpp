// The Socratic data of a step: its hint lists, the built-in entries and
// their XML.
#include "problem/QMXSocraticStep.h"

#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "problem/QMXStep.h"

const char *const TQMXSocraticStep::kRestartText = "Restart with new numbers for a maximum of 50 points";
const char *const TQMXSocraticStep::kRestartTarget = "<restart>";

namespace {

// A step offers at most this many entries of each list; a document with
// more is cut there rather than building a menu nobody can use.
constexpr int kMaxHints = 200;

TQMXSocraticHint *insertHint(std::vector<std::unique_ptr<TQMXSocraticHint>> &list, TQMXSocraticStep *step, int index)
{
    auto hint = std::make_unique<TQMXSocraticHint>(step);
    TQMXSocraticHint *raw = hint.get();
    if (index < 0 || index >= int(list.size()))
        list.push_back(std::move(hint));
    else
        list.insert(list.begin() + index, std::move(hint));
    return raw;
}

} // namespace

TQMXSocraticStep::TQMXSocraticStep(TQMXStep *step) : OwnerStep(step), RestartHint(this), SolutionHint(this)
{
    RestartHint.Text = QString::fromLatin1(kRestartText);
    RestartHint.Nav = QString::fromLatin1(kRestartTarget);
    SolutionHint.SolutionEntry = true;
    SolutionHint.Points = 100;
    SolutionHint.Nav = QStringLiteral("Solution");
}

TQMXSocraticHint *TQMXSocraticStep::GetHint(int index) const
{
    return index >= 0 && index < int(m_hints.size()) ? m_hints[size_t(index)].get() : nullptr;
}

TQMXSocraticHint *TQMXSocraticStep::GetHintInc(int index) const
{
    return index >= 0 && index < int(m_hintIncs.size()) ? m_hintIncs[size_t(index)].get() : nullptr;
}

TQMXSocraticHint *TQMXSocraticStep::AddHint(int index) { return insertHint(m_hints, this, index); }
TQMXSocraticHint *TQMXSocraticStep::AddHintInc(int index) { return insertHint(m_hintIncs, this, index); }

TQMXSocraticHint *TQMXSocraticStep::FindHint(const QString &target)
{
    for (auto *list : {&m_hints, &m_hintIncs})
        for (const auto &hint : *list)
            if (hint->Nav.compare(target, Qt::CaseInsensitive) == 0)
                return hint.get();
    if (RestartHint.Nav.compare(target, Qt::CaseInsensitive) == 0)
        return &RestartHint;
    if (!SolutionHint.Nav.isEmpty() && SolutionHint.Nav.compare(target, Qt::CaseInsensitive) == 0)
        return &SolutionHint;
    return nullptr;
}

TQMXStep *TQMXSocraticStep::GetSolutionStep() const
{
    TQMXProblem *problem = OwnerStep ? OwnerStep->GetProblem() : nullptr;
    if (!problem || SolutionHint.Nav.isEmpty())
        return nullptr;
    return dynamic_cast<TQMXStep *>(problem->FindStep(SolutionHint.Nav));
}

void TQMXSocraticStep::ResetUsed()
{
    for (auto *list : {&m_hints, &m_hintIncs})
        for (const auto &hint : *list)
            hint->Used = false;
    RestartHint.Used = false;
    SolutionHint.Used = false;
}

void TQMXSocraticStep::ReadXml(const xml::XmlElement &element)
{
    m_hints.clear();
    m_hintIncs.clear();
    NavTo = element.attribute("navto");
    if (OwnerStep && NavTo.compare(OwnerStep->Name(), Qt::CaseInsensitive) == 0)
        NavTo.clear();
    SolutionHint.Points = AttrToInt(element.attribute("solnpts"), 100);
    SolutionHint.Nav = element.attribute("solnstep");
    SolutionHint.Text = element.attribute("solntext");
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("hint") && GetHintCount() < kMaxHints)
            AddHint(-1)->ReadXml(child);
        else if (child.hasTag("hintinc") && GetHintIncCount() < kMaxHints)
            AddHintInc(-1)->ReadXml(child);
    }
}

void TQMXSocraticStep::WriteXml(xml::XmlElement &element) const
{
    if (!NavTo.isEmpty())
        element.setAttribute("navto", NavTo);
    if (SolutionHint.GetPointsLeft() != 100)
        element.setAttribute("solnpts", QString::number(SolutionHint.Points));
    if (!SolutionHint.Nav.isEmpty())
        element.setAttribute("solnstep", SolutionHint.Nav);
    if (!SolutionHint.Text.isEmpty())
        element.setAttribute("solntext", SolutionHint.Text);
    for (const auto &hint : m_hints) {
        xml::XmlElement e = element.appendElement(QStringLiteral("hint"));
        hint->WriteXml(e);
    }
    for (const auto &hint : m_hintIncs) {
        xml::XmlElement e = element.appendElement(QStringLiteral("hintinc"));
        hint->WriteXml(e);
    }
}

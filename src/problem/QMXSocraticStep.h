// The Socratic data of a step: where the chain goes next ("navto"), the
// hints offered after a wrong answer ("hint" entries always, "hintinc"
// entries once an answer was checked and their condition holds), and the
// built-in restart and complete-solution entries.
#pragma once

#include "problem/QMXSocraticHint.h"

#include <memory>
#include <vector>

class TQMXStep;

class TQMXSocraticStep
{
public:
    explicit TQMXSocraticStep(TQMXStep *step);

    TQMXStep *OwnerStep;
    // The next step of the chain; a value naming the step itself reads as
    // empty.
    QString NavTo;
    TQMXSocraticHint RestartHint;
    TQMXSocraticHint SolutionHint;

    static const char *const kRestartText;
    static const char *const kRestartTarget;

    int GetHintCount() const { return int(m_hints.size()); }
    TQMXSocraticHint *GetHint(int index) const;
    int GetHintIncCount() const { return int(m_hintIncs.size()); }
    TQMXSocraticHint *GetHintInc(int index) const;
    // Inserts a new entry before `index`; a negative index appends.
    TQMXSocraticHint *AddHint(int index);
    TQMXSocraticHint *AddHintInc(int index);
    // The entry a stored choice names: the first "hint" whose target equals
    // the name (any case), else the first such "hintinc", else the restart
    // or the solution entry; none when nothing matches.
    TQMXSocraticHint *FindHint(const QString &target);
    // The step the solution entry leads to; none without one.
    TQMXStep *GetSolutionStep() const;
    // Every entry available again.
    void ResetUsed();
    bool HasHints() const { return !m_hints.empty() || !m_hintIncs.empty(); }
    // Forgets the solution entry's target (a step is read afresh).
    void ClearSolutionStep() { SolutionHint.Nav.clear(); }

    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;

private:
    std::vector<std::unique_ptr<TQMXSocraticHint>> m_hints;
    std::vector<std::unique_ptr<TQMXSocraticHint>> m_hintIncs;
};

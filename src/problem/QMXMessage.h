// One piece of feedback an author wrote: the steps whose content the
// feedback popup shows, an optional condition that decides whether it
// applies, and the popup's size. Answer objects and steps own their
// messages; grading asks a message whether its condition holds and shows it.
#pragma once

#include "platform/xml/XmlDom.h"

#include <QString>
#include <QStringList>
#include <functional>

class TQMXProblem;

class TQMXMessage
{
public:
    explicit TQMXMessage(TQMXProblem *problem = nullptr) : m_problem(problem) {}
    virtual ~TQMXMessage() = default;
    TQMXMessage(const TQMXMessage &) = delete;
    TQMXMessage &operator=(const TQMXMessage &) = delete;

    TQMXProblem *Problem() const { return m_problem; }
    void SetProblem(TQMXProblem *problem) { m_problem = problem; }

    QStringList Steps;
    // A blank condition counts as 0 when evaluated; an empty one always holds.
    QString Condition;
    int Width = 70;  // "cw"
    int Height = 0;  // "ch"
    bool IsCorrectMessage = false;

    // Problem, steps, condition and size; not IsCorrectMessage.
    void Assign(const TQMXMessage &source);
    int GetStepCount() const { return int(Steps.size()); }
    QString GetStep(int index) const { return Steps.value(index); }
    void ClearSteps() { Steps.clear(); }
    QString GetStepsCommaText() const { return Steps.join(QLatin1Char(',')); }
    void RenameStep(const QString &oldName, const QString &newName);
    // No steps and a condition of blanks only.
    bool IsBlank() const { return Steps.isEmpty() && Condition.trimmed().isEmpty(); }
    bool NamesSteps() const { return !Steps.isEmpty(); }
    virtual bool ConditionHolds() const;

    virtual void ReadXml(const xml::XmlElement &element);
    virtual void WriteXml(xml::XmlElement &element) const;

    // Closes the open feedback popup and shows this one; modal: answers the
    // popup's modal result, else 0.
    int Show(bool modal);

protected:
    // How a condition reads: an empty one holds, one of blanks only does
    // not, any other holds when evaluate says so (an error: it does not).
    bool HoldsWith(const std::function<bool()> &evaluate) const;

private:
    TQMXProblem *m_problem;
};

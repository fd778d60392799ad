#include "problem/QMXStep.h"
#include "problem/QMXWindow.h"
#include "problem/AttrParsers.h"
#include "problem/QMXController.h"
#include "problem/QMXProblem.h"
#include "problem/QMXSocraticStep.h"
#include <QSet>
#include <QRegularExpression>

namespace {

const QStringList &lineModeWords()
{
    static const QStringList words = {QStringLiteral("addblank"), QStringLiteral("nextline"),
                                      QStringLiteral("sameline")};
    return words;
}

} // namespace

TQMXStep::TQMXStep(TQMXWindow *window) : TQMXElement(window), m_socratic(std::make_unique<TQMXSocraticStep>(this)) {}
TQMXStep::~TQMXStep() = default;

void TQMXStep::ResetSocratic() { m_socratic->ResetUsed(); }

bool TQMXStep::EndsSocraticPath() const
{
    return !m_socratic->HasHints() && !HasGradedControls &&
           (m_socratic->NavTo.isEmpty() || m_socratic->NavTo.compare(Name(), Qt::CaseInsensitive) == 0);
}

TQMXWindow *TQMXStep::GetWindow() const { return static_cast<TQMXWindow *>(Owner()); }

TQMXMessage *TQMXStep::GetWrongMessage(int index) const
{
    return index >= 0 && index < GetWrongMessageCount() ? m_wrongMessages[size_t(index)].get() : nullptr;
}

TQMXMessage *TQMXStep::AddWrongMessage()
{
    m_wrongMessages.push_back(std::make_unique<TQMXMessage>(GetProblem()));
    return m_wrongMessages.back().get();
}

TQMXMessage *TQMXStep::GetFinalMessage()
{
    if (!m_finalMessage)
        m_finalMessage = std::make_unique<TQMXMessage>(GetProblem());
    return m_finalMessage.get();
}

TQMXMessage *TQMXStep::GetCorrectMessage()
{
    if (!m_correctMessage) {
        m_correctMessage = std::make_unique<TQMXMessage>(GetProblem());
        m_correctMessage->IsCorrectMessage = true;
    }
    return m_correctMessage.get();
}

TQMXDetour *TQMXStep::GetDetour()
{
    if (!m_detour)
        m_detour = std::make_unique<TQMXDetour>(this);
    return m_detour.get();
}

bool TQMXStep::InGuidedSolution()
{
    TQMXProblem *p = GetProblem();
    return p && p->ProblemType == qmxGuidedSolution;
}

bool TQMXStep::HasDetour()
{
    return m_detour && m_detour->NamesSteps() && InGuidedSolution();
}

void TQMXStep::ReadXml(const xml::XmlElement &element)
{
    m_socratic->ClearSolutionStep();
    SetNameFromXml(element.attribute("name"));
    Pause = AttrToBool(element.attribute("pause"), false);
    ClearFrame = AttrToBool(element.attribute("clear"), false);
    Import = AttrToBool(element.attribute("import"), false);
    NewLineMode = TQMXStepLineMode(AttrToEnum(element.attribute("newline"), lineModeWords(), slmAddBlank));
    for (const xml::XmlElement &child : element.childElements()) {
        if (child.hasTag("rvxml"))
            Content = child.toString();
        else if (child.hasTag("msgwrong"))
            AddWrongMessage()->ReadXml(child);
        else if (child.hasTag("msgfinal"))
            GetFinalMessage()->ReadXml(child);
        else if (child.hasTag("msgcorrect"))
            GetCorrectMessage()->ReadXml(child);
        else if (child.hasTag("socratic"))
            m_socratic->ReadXml(child);
        else if (child.hasTag("detour") && InGuidedSolution())
            GetDetour()->ReadXml(child);
    }
}

void TQMXStep::WriteXml(xml::XmlElement &element)
{
    element.setAttribute("name", Name());
    if (Pause)
        element.setAttribute("pause", QStringLiteral("1"));
    if (ClearFrame)
        element.setAttribute("clear", QStringLiteral("1"));
    if (Import)
        element.setAttribute("import", QStringLiteral("1"));
    if (NewLineMode != slmAddBlank)
        element.setAttribute("newline", lineModeWords().value(NewLineMode));
    for (const auto &m : m_wrongMessages)
        if (!m->IsBlank()) {
            xml::XmlElement e = element.appendElement(QStringLiteral("msgwrong"));
            m->WriteXml(e);
        }
    if (m_finalMessage && !m_finalMessage->IsBlank()) {
        xml::XmlElement e = element.appendElement(QStringLiteral("msgfinal"));
        m_finalMessage->WriteXml(e);
    }
    if (m_correctMessage && !m_correctMessage->IsBlank()) {
        xml::XmlElement e = element.appendElement(QStringLiteral("msgcorrect"));
        m_correctMessage->WriteXml(e);
    }
    if (InGuidedSolution() && m_detour && m_detour->NamesSteps()) {
        xml::XmlElement e = element.appendElement(QStringLiteral("detour"));
        m_detour->WriteXml(e);
    }
    TQMXProblem *problem = GetProblem();
    if (problem && problem->ProblemType == qmxSocraticEx) {
        xml::XmlElement e = element.appendElement(QStringLiteral("socratic"));
        m_socratic->WriteXml(e);
    }
    if (!Content.trimmed().isEmpty()) {
        xml::XmlDocument doc = xml::XmlDocument::parse(Content);
        if (!doc.documentElement().isNull())
            element.appendCopy(doc.documentElement());
    }
}

void TQMXStep::StepNameChanged(const QString &oldName, const QString &newName)
{
    if (m_finalMessage)
        m_finalMessage->RenameStep(oldName, newName);
    if (m_correctMessage)
        m_correctMessage->RenameStep(oldName, newName);
    for (auto &m : m_wrongMessages)
        m->RenameStep(oldName, newName);
    if (m_detour)
        m_detour->RenameStep(oldName, newName);
}

void TQMXStep::StepDeleted(const QString &name)
{
    if (m_detour)
        m_detour->RemoveStep(name);
}

void TQMXStep::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    // Without an editor the step's text is renamed in place, only while the
    // problem text is edited: every control whose data names the object, alone
    // or with a property, names the new one.
    TQMXProblem *problem = GetProblem();
    if (!problem || !problem->Modes.TextEditMode || Content.isEmpty())
        return;
    QRegularExpression re(QStringLiteral("name=(&apos;|')") + QRegularExpression::escape(oldName) +
                              QStringLiteral("(\\.[^'&]*)?(&apos;|')"),
                          QRegularExpression::CaseInsensitiveOption);
    Content.replace(re, QStringLiteral("name=\\1") + newName + QStringLiteral("\\2\\3"));
}

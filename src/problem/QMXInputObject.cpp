#include "problem/QMXInputObject.h"

#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"

void TQMXSolution::ReadXml(const xml::XmlElement &element)
{
    xml::XmlElement expr = element.firstChildElement("expr");
    Text = expr.isNull() ? element.attribute("expr") : expr.textContent();
}

void TQMXSolution::WriteXml(xml::XmlElement &element) const
{
    element.appendElement(QStringLiteral("expr")).appendText(Text);
}

TQMXInputObject::TQMXInputObject(TQMXObjectHolder *holder) : TQMXNamedObject(holder) {}
TQMXInputObject::~TQMXInputObject() = default;

std::unique_ptr<TQMXMessage> TQMXInputObject::CreateMessage() { return std::make_unique<TQMXMessage>(Problem()); }

void TQMXInputObject::GetSolutionsText(QString &text)
{
    for (const auto &s : m_solutions) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += s->Text;
    }
}

void TQMXInputObject::GetSolutionValuesText(QString &text)
{
    // Solutions are evaluated by the expression engine's holders; until those
    // bind here, a solution's value text is its text.
    GetSolutionsText(text);
}

TQMXSolution *TQMXInputObject::GetSolution(int index) const
{
    return index >= 0 && index < GetSolutionCount() ? m_solutions[size_t(index)].get() : nullptr;
}

TQMXSolution *TQMXInputObject::AddSolution(const QString &text)
{
    m_solutions.push_back(std::make_unique<TQMXSolution>());
    m_solutions.back()->Text = text;
    return m_solutions.back().get();
}

TQMXMessage *TQMXInputObject::GetRightMessage()
{
    if (!m_rightMessage) {
        m_rightMessage = CreateMessage();
        m_rightMessage->IsCorrectMessage = true;
    }
    return m_rightMessage.get();
}

TQMXMessage *TQMXInputObject::GetDefaultWrongMessage()
{
    if (!m_defaultWrongMessage)
        m_defaultWrongMessage = CreateMessage();
    return m_defaultWrongMessage.get();
}

TQMXMessage *TQMXInputObject::GetWrongMessage(int index) const
{
    return index >= 0 && index < GetWrongMessageCount() ? m_wrongMessages[size_t(index)].get() : nullptr;
}

TQMXMessage *TQMXInputObject::AddWrongMessage()
{
    m_wrongMessages.push_back(CreateMessage());
    return m_wrongMessages.back().get();
}

void TQMXInputObject::SetEmpty(bool empty)
{
    if (empty == Empty)
        return;
    Empty = empty;
    if (Problem())
        Problem()->AnswerChanged();
}

void TQMXInputObject::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    MaxTries = AttrToInt(element.attribute("maxtries"), 0);
    for (xml::XmlNode node = element.firstChild(); node; node = node.nextSibling()) {
        xml::XmlElement child = node.toElement();
        if (child.isNull()) {
            if (Problem() && !node.isText())
                Problem()->ReportUnknownNode(node);
            continue;
        }
        if (child.hasTag("solution")) {
            m_solutions.push_back(std::make_unique<TQMXSolution>());
            m_solutions.back()->ReadXml(child);
        } else if (child.hasTag("msgright")) {
            GetRightMessage()->ReadXml(child);
        } else if (child.hasTag("defmsgwrong")) {
            GetDefaultWrongMessage()->ReadXml(child);
        } else if (child.hasTag("msgwrong")) {
            std::unique_ptr<TQMXMessage> m = CreateMessage();
            m->ReadXml(child);
            if (m->NamesSteps() || !m->Condition.isEmpty())
                m_wrongMessages.push_back(std::move(m));
        }
    }
}

void TQMXInputObject::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    if (MaxTries > 0)
        element.setAttribute("maxtries", QString::number(MaxTries));
    for (const auto &s : m_solutions) {
        xml::XmlElement e = element.appendElement(QStringLiteral("solution"));
        s->WriteXml(e);
    }
    if (m_rightMessage && m_rightMessage->NamesSteps()) {
        xml::XmlElement e = element.appendElement(QStringLiteral("msgright"));
        m_rightMessage->WriteXml(e);
    }
    if (m_defaultWrongMessage && m_defaultWrongMessage->NamesSteps()) {
        xml::XmlElement e = element.appendElement(QStringLiteral("defmsgwrong"));
        m_defaultWrongMessage->WriteXml(e);
    }
    for (const auto &m : m_wrongMessages) {
        xml::XmlElement e = element.appendElement(QStringLiteral("msgwrong"));
        m->WriteXml(e);
    }
}

void TQMXInputObject::Clear()
{
    TQMXNamedObject::Clear();
    m_solutions.clear();
    m_wrongMessages.clear();
    m_rightMessage.reset();
    m_defaultWrongMessage.reset();
    SetEmpty(true);
}

void TQMXInputObject::Reset()
{
    Locked = Correct = Graded = false;
    Empty = true;
}

void TQMXInputObject::ResetDisplayState() { Locked = Graded = false; }

int TQMXInputObject::GetMaxTries() { return MaxTries > 0 ? MaxTries : TQMXNamedObject::GetMaxTries(); }

bool TQMXInputObject::IsGraded(TQMXControlInfo *info) { return info && info->PropPath.isEmpty() && !IsLocked(); }

TQMXGradeCode TQMXInputObject::Grade(TQMXControlInfo *info)
{
    Graded = true;
    return TQMXNamedObject::Grade(info);
}

void TQMXInputObject::ShowCorrectAnswer(TQMXControlInfo *)
{
    Correct = false;
    Locked = true;
    Graded = true;
}

void TQMXInputObject::ClearInput(TQMXControlInfo *) { Correct = Locked = Graded = false; }
void TQMXInputObject::UnlockInput(TQMXControlInfo *) { Correct = Locked = Graded = false; }

bool TQMXInputObject::ShowRightMessage(TQMXControlInfo *)
{
    if (!m_rightMessage || !m_rightMessage->NamesSteps())
        return false;
    m_rightMessage->Show(true);
    return true;
}

bool TQMXInputObject::ShowWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult)
{
    modalResult = 0;
    for (const auto &m : m_wrongMessages)
        if (m->ConditionHolds()) {
            modalResult = m->Show(modal);
            return true;
        }
    return ShowDefaultWrongMessage(info, modal, modalResult);
}

bool TQMXInputObject::ShowDefaultWrongMessage(TQMXControlInfo *, bool modal, int &modalResult)
{
    modalResult = 0;
    if (!m_defaultWrongMessage || !m_defaultWrongMessage->NamesSteps())
        return false;
    modalResult = m_defaultWrongMessage->Show(modal);
    return true;
}

QString TQMXInputObject::GetOutputMarkup()
{
    return QStringLiteral("<control br=\"0\" data=\"name='") + Name() + QStringLiteral(".output'\"/>");
}

QString TQMXInputObject::GetResponseMarkup()
{
    return QStringLiteral("<control br=\"0\" data=\"name='") + Name() + QStringLiteral(".response'\"/>");
}

bool TQMXInputObject::HasProperty(const QString &propName) const
{
    if (propName.isEmpty())
        return true;
    for (const char *p : {"response", "output", "correct", "incorrect"})
        if (propName.compare(QLatin1String(p), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TQMXValue TQMXInputObject::GetPropValue(const QString &propName)
{
    if (propName.isEmpty() || propName.compare(QLatin1String("response"), Qt::CaseInsensitive) == 0)
        return GetResponse();
    if (propName.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0)
        return GetOutput();
    if (propName.compare(QLatin1String("correct"), Qt::CaseInsensitive) == 0)
        return TQMXValue(Correct);
    if (propName.compare(QLatin1String("incorrect"), Qt::CaseInsensitive) == 0)
        return TQMXValue(!Correct);
    return TQMXNamedObject::GetPropValue(propName);
}

QString TQMXInputObject::GetPropText(const QString &propName)
{
    return GetPropValue(propName.isEmpty() ? QStringLiteral("output") : propName).toString();
}

void TQMXInputObject::StepNameChanged(const QString &oldName, const QString &newName)
{
    if (m_rightMessage)
        m_rightMessage->RenameStep(oldName, newName);
    if (m_defaultWrongMessage)
        m_defaultWrongMessage->RenameStep(oldName, newName);
    for (auto &m : m_wrongMessages)
        m->RenameStep(oldName, newName);
}

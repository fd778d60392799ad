#include "problem/QMXSolutionsAndMessages.h"

#include "expr/QMXExpression.h"

void TQMXSolution::ReadXml(const xml::XmlElement &element)
{
    xml::XmlElement expr = element.firstChildElement("expr");
    if (!expr.isNull())
        Text = expr.textContent();
    else if (element.hasAttribute("expr"))
        Text = element.attribute("expr");
    else if (element.firstChildElement().isNull())
        Text = element.textContent().trimmed();
}

void TQMXSolution::WriteXml(xml::XmlElement &element) const
{
    element.appendElement(QStringLiteral("expr")).appendText(Text);
}

TQMXSolutionsAndMessages::TQMXSolutionsAndMessages(MessageFactory factory) : m_factory(std::move(factory)) {}

// ---- solutions ----

TQMXSolution *TQMXSolutionsAndMessages::GetSolution(int index) const
{
    return index >= 0 && index < GetSolutionCount() ? m_solutions[size_t(index)].get() : nullptr;
}

TQMXSolution *TQMXSolutionsAndMessages::AddSolution(const QString &text)
{
    m_solutions.push_back(std::make_unique<TQMXSolution>());
    m_solutions.back()->Text = text;
    return m_solutions.back().get();
}

QString TQMXSolutionsAndMessages::SolutionsText() const
{
    QStringList lines;
    for (const auto &s : m_solutions)
        lines << s->Text;
    return lines.join(QStringLiteral("\r\n"));
}

QString TQMXSolutionsAndMessages::SolutionValuesText(IQMXExprContext *context) const
{
    QStringList lines;
    for (const auto &s : m_solutions) {
        try {
            auto holder = TQMXExpression::CreateWithText(context, s->Text);
            holder->ExpandReferences = true;
            lines << holder->Evaluate().toString();
        } catch (const std::exception &) {
            lines << QStringLiteral("!ERROR");
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

// ---- messages ----

TQMXMessage *TQMXSolutionsAndMessages::GetRightMessage()
{
    if (!m_rightMessage) {
        m_rightMessage = m_factory();
        m_rightMessage->IsCorrectMessage = true;
    }
    return m_rightMessage.get();
}

TQMXMessage *TQMXSolutionsAndMessages::GetDefaultWrongMessage()
{
    if (!m_defaultWrongMessage)
        m_defaultWrongMessage = m_factory();
    return m_defaultWrongMessage.get();
}

TQMXMessage *TQMXSolutionsAndMessages::GetWrongMessage(int index) const
{
    return index >= 0 && index < GetWrongMessageCount() ? m_wrongMessages[size_t(index)].get() : nullptr;
}

TQMXMessage *TQMXSolutionsAndMessages::AddWrongMessage()
{
    m_wrongMessages.push_back(m_factory());
    return m_wrongMessages.back().get();
}

// ---- XML ----

bool TQMXSolutionsAndMessages::ReadChild(const xml::XmlElement &child)
{
    if (child.hasTag("solution")) {
        m_solutions.push_back(std::make_unique<TQMXSolution>());
        m_solutions.back()->ReadXml(child);
    } else if (child.hasTag("msgright")) {
        GetRightMessage()->ReadXml(child);
    } else if (child.hasTag("defmsgwrong")) {
        GetDefaultWrongMessage()->ReadXml(child);
    } else if (child.hasTag("msgwrong")) {
        std::unique_ptr<TQMXMessage> m = m_factory();
        m->ReadXml(child);
        if (m->NamesSteps() || !m->Condition.isEmpty())
            m_wrongMessages.push_back(std::move(m));
    } else {
        return false;
    }
    return true;
}

void TQMXSolutionsAndMessages::WriteXml(xml::XmlElement &element) const
{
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

void TQMXSolutionsAndMessages::Clear()
{
    m_solutions.clear();
    m_wrongMessages.clear();
    m_rightMessage.reset();
    m_defaultWrongMessage.reset();
}

// ---- feedback ----

bool TQMXSolutionsAndMessages::ShowMatchingWrongMessage(bool modal, int &modalResult)
{
    modalResult = 0;
    for (const auto &m : m_wrongMessages)
        if (m->ConditionHolds()) {
            modalResult = m->Show(modal);
            return true;
        }
    return false;
}

bool TQMXSolutionsAndMessages::ShowDefaultWrongMessage(bool modal, int &modalResult)
{
    modalResult = 0;
    if (!m_defaultWrongMessage || !m_defaultWrongMessage->NamesSteps())
        return false;
    modalResult = m_defaultWrongMessage->Show(modal);
    return true;
}

bool TQMXSolutionsAndMessages::ShowWrongMessage(bool modal, int &modalResult)
{
    return ShowMatchingWrongMessage(modal, modalResult) || ShowDefaultWrongMessage(modal, modalResult);
}

bool TQMXSolutionsAndMessages::ShowRightMessage()
{
    if (!m_rightMessage || !m_rightMessage->NamesSteps())
        return false;
    m_rightMessage->Show(true);
    return true;
}

void TQMXSolutionsAndMessages::RenameStep(const QString &oldName, const QString &newName)
{
    if (m_rightMessage)
        m_rightMessage->RenameStep(oldName, newName);
    if (m_defaultWrongMessage)
        m_defaultWrongMessage->RenameStep(oldName, newName);
    for (auto &m : m_wrongMessages)
        m->RenameStep(oldName, newName);
}

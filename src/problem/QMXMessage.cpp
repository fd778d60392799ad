/*
 * Keeps a feedback message's steps, condition and size, moves them to and from XML, and shows the
 * message through the problem's feedback object. ConditionHolds leaves the blank and error rules
 * to HoldsWith and supplies just the evaluation. Evaluating and showing both need the problem.
 */
#include "problem/QMXMessage.h"

#include "problem/AttrParsers.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXProblem.h"

void TQMXMessage::Assign(const TQMXMessage &source)
{
    m_problem = source.m_problem;
    Steps = source.Steps;
    Condition = source.Condition;
    Width = source.Width;
    Height = source.Height;
}

void TQMXMessage::RenameStep(const QString &oldName, const QString &newName)
{
    // The loop does not stop at the first match, so a step listed twice is renamed in both places.
    for (QString &s : Steps)
        if (s.compare(oldName, Qt::CaseInsensitive) == 0)
            s = newName;
}

bool TQMXMessage::ConditionHolds() const
{
    // Without a problem a non-blank condition does not hold; an empty one still does, since
    // HoldsWith answers before calling this.
    return HoldsWith(
        [this] { return m_problem && m_problem->ConditionEvaluator().ConditionHolds(m_problem, Condition); });
}

bool TQMXMessage::HoldsWith(const std::function<bool()> &evaluate) const
{
    if (Condition.isEmpty())
        return true;
    // A blank condition is the number 0.
    if (Condition.trimmed().isEmpty())
        return false;
    try {
        // Any exception counts as a condition that does not hold, so a faulty expression cannot
        // break off the caller.
        return evaluate();
    } catch (...) {
        return false;
    }
}

void TQMXMessage::ReadXml(const xml::XmlElement &element)
{
    Steps.clear();
    Width = AttrToInt(element.attribute("cw"), 70);
    Height = AttrToInt(element.attribute("ch"), 0);
    for (xml::XmlNode node = element.firstChild(); node; node = node.nextSibling()) {
        xml::XmlElement child = node.toElement();
        if (child.isNull()) {
            // Text between the elements is skipped silently; other nodes that are not elements are
            // reported when there is a problem.
            if (m_problem && !node.isText())
                m_problem->ReportUnknownNode(node);
            continue;
        }
        if (child.hasTag("expr"))
            Condition = child.textContent();
        else if (child.hasTag("display"))
            Steps.append(child.attribute("step"));
    }
}

void TQMXMessage::WriteXml(xml::XmlElement &element) const
{
    element.setAttribute("cw", QString::number(Width));
    element.setAttribute("ch", QString::number(Height));
    if (!Condition.isEmpty())
        element.appendElement(QStringLiteral("expr")).appendText(Condition);
    for (const QString &s : Steps)
        element.appendElement(QStringLiteral("display")).setAttribute("step", s);
}

int TQMXMessage::Show(bool modal)
{
    if (!m_problem)
        return 0;
    IQMXFeedback &feedback = m_problem->Feedback();
    feedback.CloseFeedback();
    int result = feedback.ShowMessage(this, modal);
    return modal ? result : 0;
}

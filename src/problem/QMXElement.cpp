/*
 * Links the parts of a problem to it and routes their names and load messages there. GetProblem
 * climbs the owners until one answers AsProblem, and each element on the way back caches the
 * result. With a problem, names go through its registry and messages into its list; without one,
 * the element sets its name directly and gathers messages in a list of its own.
 */
#include "problem/QMXElement.h"

#include "problem/QMXProblem.h"

TQMXElement::TQMXElement(TQMXElement *owner) : m_owner(owner) {}

TQMXElement::~TQMXElement()
{
    // A freed element leaves the registry, so name lookups never answer it.
    if (m_problem && static_cast<TQMXElement *>(m_problem) != this && !m_name.isEmpty())
        m_problem->UnregisterElement(this);
    delete m_fallbackMessages;
}

TQMXProblem *TQMXElement::GetProblem()
{
    if (m_problem)
        return m_problem;
    if (TQMXProblem *self = AsProblem())
        return m_problem = self;
    if (m_owner)
        m_problem = m_owner->GetProblem();
    // A failed search is not remembered: the cache stays null and the next call climbs the owners
    // again.
    return m_problem;
}

void TQMXElement::SetName(const QString &newName)
{
    // An imported element keeps its name; the request is ignored without an error.
    if (m_imported)
        return;
    if (newName.compare(m_name, Qt::CaseInsensitive) == 0)
        return;
    if (TQMXProblem *problem = GetProblem())
        problem->RenameElement(this, newName);
    else
        m_name = newName;
}

bool TQMXElement::SetNameFromXml(const QString &newName)
{
    try {
        SetName(newName);
        return true;
    } catch (const TQMXParseException &) {
        // This handler has to stand before the one for QbException, the base class, or a parse
        // error would be reduced to a warning and the load would go on.
        throw;
    } catch (const QbException &e) {
        AddWarning(e.message());
        return false;
    }
}

QStringList &TQMXElement::Messages()
{
    if (TQMXProblem *problem = GetProblem())
        return problem->Messages();
    if (!m_fallbackMessages)
        m_fallbackMessages = new QStringList;
    return *m_fallbackMessages;
}

void TQMXElement::AddWarning(const QString &text)
{
    Messages().append(QStringLiteral("[Warning] ") + text);
}

void TQMXElement::RaiseParseError(const QString &text)
{
    Messages().append(QStringLiteral("[Error] ") + text);
    throw TQMXParseException(text);
}

void TQMXElement::DomError(const xml::XmlParseIssue &issue)
{
    QStringList &m = Messages();
    m.append(QStringLiteral("[Validate Error] ") + issue.message);
    m.append(issue.detail);
}

void TQMXElement::ReportUnknownNode(const xml::XmlNode &node)
{
    switch (node.kind()) {
    case xml::NodeKind::Null:
    case xml::NodeKind::Comment:
    case xml::NodeKind::Text:
    case xml::NodeKind::CData:
        return;
    case xml::NodeKind::Element:
        Messages().append(QStringLiteral("[Unknown Element]"));
        Messages().append(node.nodeName());
        return;
    default:
        Messages().append(QStringLiteral("Unknown Node] ") + node.nodeName());
        return;
    }
}

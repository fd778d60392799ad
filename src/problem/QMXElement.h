// Base of every non-visual part of a problem: the problem itself, its
// managers, the controller's actions, windows, steps, frames. An element
// knows its owner, has a name that is unique in its problem without regard
// to case, reads and writes its own XML element, and writes load
// diagnostics into its problem's message list.
#pragma once

#include "expr/QMXValueKinds.h"
#include "platform/core/Exception.h"
#include "platform/xml/XmlDom.h"

#include <QString>
#include <QStringList>

class TQMXProblem;

// Content that cannot be read. The line "[Error] " + message is already in
// the problem's message list when this is raised.
QB_DECLARE_EXCEPTION(TQMXParseException, QbException);
// A value in content that does not convert ("'x' is not a valid integer
// value") raises EQMXConvertError, the expression engine's conversion error
// (expr/QMXValueKinds.h), so one class serves both and their headers mix.

class TQMXElement
{
public:
    explicit TQMXElement(TQMXElement *owner);
    virtual ~TQMXElement();
    TQMXElement(const TQMXElement &) = delete;
    TQMXElement &operator=(const TQMXElement &) = delete;

    TQMXElement *Owner() const { return m_owner; }
    const QString &Name() const { return m_name; }
    bool Imported() const { return m_imported; }
    void SetImported(bool imported) { m_imported = imported; }

    // The element operations, in the order subclasses override them.
    // Changes the name through the problem's registry; raises when another
    // element holds the name. A change of case alone is not applied.
    virtual void SetName(const QString &newName);
    virtual void StepNameChanged(const QString &oldName, const QString &newName) {}
    // Parser error handler: two lines, "[Validate Error] " + description
    // and the parser's position text.
    virtual void DomError(const xml::XmlParseIssue &issue);
    virtual void Clear() {}
    virtual void ReadXml(const xml::XmlElement &element) = 0;
    // Writes into an element the caller created and appended.
    virtual void WriteXml(xml::XmlElement &element) = 0;
    virtual void ImportFromExercise(TQMXProblem *exercise) {}
    virtual void ObjectNameChanged(const QString &oldName, const QString &newName) {}
    virtual void StepDeleted(const QString &name) {}
    virtual void ClearUndo() {}

    // Lets the problem's FindStep recognise steps without a cast table.
    virtual bool IsStep() const { return false; }

    // The root problem, cached once found.
    TQMXProblem *GetProblem();

    // Names an element while its XML is read: a duplicate name gets a
    // "[Warning] " line and the element stays unnamed, so the first holder
    // keeps the name and the load goes on. Returns whether the name was taken.
    bool SetNameFromXml(const QString &newName);

    // The problem's load diagnostics; every element writes into these.
    QStringList &Messages();
    void AddWarning(const QString &text);
    [[noreturn]] void RaiseParseError(const QString &text);
    // Reports a node that no reader reads: elements as two lines
    // "[Unknown Element]" and the tag, other nodes (not comments or text) as
    // "Unknown Node] " + name.
    void ReportUnknownNode(const xml::XmlNode &node);

protected:
    virtual TQMXProblem *AsProblem() { return nullptr; }
    // Only the problem's registry changes the stored name.
    friend class TQMXProblem;
    QString m_name;

private:
    TQMXElement *m_owner;
    TQMXProblem *m_problem = nullptr;
    QStringList *m_fallbackMessages = nullptr; // an element without problem keeps its own
    bool m_imported = false;
};

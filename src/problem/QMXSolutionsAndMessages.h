// The answer key that every answer object keeps: its "solution" children,
// the right message, the default wrong message and the conditional wrong
// messages, with the XML reading and writing of those children and the
// choice of which message to show. The input-object base holds one, and so
// do the answers that derive from the named object directly (the input
// field, the multiple choice), so the lists and the message choice have one
// implementation.
//
// Use: hold a member, let ReadXml pass each element child to ReadChild,
// call WriteXml after writing the own attributes, and forward the feedback
// operations of the named-object protocol to the Show* members.
#pragma once

#include "platform/xml/XmlDom.h"
#include "problem/QMXMessage.h"

#include <functional>
#include <memory>
#include <vector>

class IQMXExprContext;

// One "solution" child: its expression text, kept as written.
struct TQMXSolution {
    QString Text;
    // The "expr" child's text, else the "expr" attribute, else the element's
    // own text when it has no element children.
    void ReadXml(const xml::XmlElement &element);
    void WriteXml(xml::XmlElement &element) const;
};

class TQMXSolutionsAndMessages
{
public:
    // Makes each message the key keeps (a TQMXMessage of the answer's
    // problem, or a message kind of the answer's own). Called when a
    // message is first needed, so the answer's problem is known by then.
    using MessageFactory = std::function<std::unique_ptr<TQMXMessage>()>;
    explicit TQMXSolutionsAndMessages(MessageFactory factory);
    TQMXSolutionsAndMessages(const TQMXSolutionsAndMessages &) = delete;
    TQMXSolutionsAndMessages &operator=(const TQMXSolutionsAndMessages &) = delete;

    // ---- solutions ----
    int GetSolutionCount() const { return int(m_solutions.size()); }
    // nullptr outside 0..count-1.
    TQMXSolution *GetSolution(int index) const;
    TQMXSolution *AddSolution(const QString &text);
    // The solution texts, one a line, lines separated by CR LF.
    QString SolutionsText() const;
    // The value of every solution (references expanded, evaluated by an
    // expression holder of the context) as text, one a line, separated by
    // CR LF; a solution that cannot be evaluated gives "!ERROR".
    QString SolutionValuesText(IQMXExprContext *context) const;

    // ---- messages ----
    // Created on first use; the right message is marked as a correct one.
    TQMXMessage *GetRightMessage();
    TQMXMessage *GetDefaultWrongMessage();
    // Without creating: nullptr when there is none yet.
    TQMXMessage *RightMessage() const { return m_rightMessage.get(); }
    TQMXMessage *DefaultWrongMessage() const { return m_defaultWrongMessage.get(); }
    int GetWrongMessageCount() const { return int(m_wrongMessages.size()); }
    TQMXMessage *GetWrongMessage(int index) const;
    TQMXMessage *AddWrongMessage();

    // ---- XML ----
    // Reads one element child named "solution", "msgright", "defmsgwrong"
    // or "msgwrong" (any case) and answers true; other children are not
    // ours and answer false. A "msgwrong" that names no step and has no
    // condition can never show anything and is dropped.
    bool ReadChild(const xml::XmlElement &child);
    // Appends, in order: one "solution" per solution, "msgright" and
    // "defmsgwrong" when they name a step, every wrong message.
    void WriteXml(xml::XmlElement &element) const;
    // Drops every solution and message.
    void Clear();

    // ---- feedback ----
    // The first wrong message, in document order, whose condition holds (an
    // empty condition holds) is shown, modal or not; modalResult is its
    // result (0 before). False when none holds.
    bool ShowMatchingWrongMessage(bool modal, int &modalResult);
    // The default wrong message, when it names a step.
    bool ShowDefaultWrongMessage(bool modal, int &modalResult);
    // The matching wrong message, else the default one.
    bool ShowWrongMessage(bool modal, int &modalResult);
    // The right message, always modal, when it names a step.
    bool ShowRightMessage();
    // Renames a step in every message.
    void RenameStep(const QString &oldName, const QString &newName);

private:
    MessageFactory m_factory;
    std::vector<std::unique_ptr<TQMXSolution>> m_solutions;
    std::vector<std::unique_ptr<TQMXMessage>> m_wrongMessages;
    std::unique_ptr<TQMXMessage> m_rightMessage;
    std::unique_ptr<TQMXMessage> m_defaultWrongMessage;
};

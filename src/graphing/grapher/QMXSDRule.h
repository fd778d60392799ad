// A grading rule of the drawing grapher ("rule"), and the message kind of
// the grapher: a message whose condition may ask about the drawn objects
// ("@A.IsRightOf(@B)"). The grapher resolves those references; the parsed
// condition is kept, so a rule evaluated for many assignments of names is
// parsed once.
#pragma once

#include "platform/variant/Variant.h"
#include "problem/QMXMessage.h"

#include <memory>

class TQMXExpression;
class TQMXSDGrapher;

class TQMXSDMessage : public TQMXMessage
{
public:
    TQMXSDMessage(TQMXProblem *problem, TQMXSDGrapher *grapher);
    ~TQMXSDMessage() override;

    // The condition's value with the grapher's references; raises the
    // expression's parse and evaluation errors.
    Variant EvaluateCondition();
    // Parses the condition; the parse error's text, or empty when it parses
    // and every reference names an object.
    QString ParseError();
    // An empty condition holds, a blank one does not; every error counts as
    // not holding.
    bool RuleHolds();

    // After a successful parse: the object names the condition refers to,
    // and whether its value depends on nothing but the objects that carry
    // those names (no text, variable or model could spell another
    // reference, and no reference goes through a grapher name).
    const QStringList &ReferencedNames() const { return m_names; }
    bool DependsOnlyOnReferences();

private:
    void ensureParsed();

    TQMXSDGrapher *m_grapher;
    std::unique_ptr<TQMXExpression> m_expression;
    QString m_parsedText;
    QStringList m_names;
    bool m_parsed = false;
};

struct TQMXSDRule {
    explicit TQMXSDRule(TQMXSDGrapher *owner);
    TQMXSDGrapher *Owner;
    // The condition, and the steps shown when the rule fails.
    std::unique_ptr<TQMXSDMessage> Message;
};

// The common base of the content objects that describe a graph of axes and
// curves (the XY graph, the number line). Their plots, labels, regions and
// shapes find their graph through it, and ask it in which colour to draw.
#pragma once

#include "platform/graphics/Color.h"
#include "problem/QMXNamedObject.h"

#include <exception>

class IQMXExprContext;
class TQMXExpression;
class TQMXXYLabel;

class TQMXXYGraphBase : public TQMXNamedObject
{
    Q_OBJECT
public:
    using TQMXNamedObject::TQMXNamedObject;

    // The colour in which a component of this graph is drawn; the base
    // keeps it.
    virtual TColor MapColor(TColor color) const { return color; }

    // The expression context of the problem, or null without a problem.
    IQMXExprContext *ExprContext() const;
    // Appends a line to the problem's log (nothing without a problem).
    void Log(const QString &text) const;
    // Appends "[Warning] " and the text to the problem's load messages (the
    // graph's own without a problem): content read but not usable as written.
    void Warn(const QString &text);
    // The text with the problem's references expanded (flags of
    // ExpandReferencesEx); the text itself without a problem.
    QString Expand(const QString &text, int flags = 0) const;
    // Logs a failure as two lines: the context, then the error's message.
    void LogError(const QString &context, const std::exception &error) const;
    // The evaluated setting; a failure is logged ("Error in object %s
    // setting %s" and the message) and gives 0.
    double EvaluateSetting(TQMXExpression &expression, const QString &settingName) const;

    // The graph's labels, in order; a graph without labels has none.
    virtual int GetLabelCount() const { return 0; }
    virtual TQMXXYLabel *GetLabel(int) const { return nullptr; }
    // Names each label shown as an equation (formula="1") whose text the
    // equation reader cannot read: it would show "!ERROR".
    void CheckReferences() override;
};

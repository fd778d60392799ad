// What the problem model asks of some kinds of objects beyond the
// named-object protocol. The classes live in folders above this one (answer
// objects, graphing), so each such question is a small interface here that
// those classes implement besides TQMXNamedObject; the problem finds it with
// dynamic_cast and does without when an object does not implement it.
#pragma once

#include "problem/QMXObjectTypes.h"

#include <QString>
#include <QStringList>

// The drawing grapher and the point answers: the prompt shown in the status
// line while their control has the focus.
class IQMXStatusPrompt
{
public:
    virtual ~IQMXStatusPrompt() = default;
    // False and an empty text when there is no prompt to give.
    virtual bool GetStatusPrompt(TQMXControlInfo *info, QString &text) = 0;
};

// The input field: shows the first of its conditional wrong messages whose
// condition holds.
class IQMXMatchingWrongMessage
{
public:
    virtual ~IQMXMatchingWrongMessage() = default;
    // False when no condition holds.
    virtual bool ShowMatchingWrongMessage(TQMXControlInfo *info, bool modal, int &modalResult) = 0;
};

// The drawing grapher: whether the correct answer it shows is only a sample,
// and whether its control is in drawing mode.
class IQMXDrawingAnswer
{
public:
    virtual ~IQMXDrawingAnswer() = default;
    virtual bool IsSampleAnswer() const = 0;
    virtual bool IsDrawingMode(TQMXControlInfo *info) const = 0;
    // The width, in pixels, of the graph the answer is drawn on, as its
    // correct and its drawn answer are shown; 0 when not known.
    virtual int AnswerGraphWidth() const { return 0; }
};

// A popup step: printing adds its steps under the problem, each headed by
// its title.
class IQMXPrintedSteps
{
public:
    virtual ~IQMXPrintedSteps() = default;
    // Not a web link, not marked "noprint", not hidden in a test item.
    virtual bool PrintsSteps() const = 0;
    virtual QString GetTitleText() = 0;
    // The names of the steps it shows.
    virtual QStringList PrintedStepNames() const = 0;
};

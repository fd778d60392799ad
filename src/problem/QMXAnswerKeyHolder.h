// The answer key of an answer object and the accessors of its solutions and
// messages. The input-object base holds one, and so do the answers that
// derive from the named object directly (the input field), so the
// accessors are written once.
#pragma once

#include "problem/QMXSolutionsAndMessages.h"

#include <utility>

class TQMXAnswerKeyHolder
{
public:
    explicit TQMXAnswerKeyHolder(TQMXSolutionsAndMessages::MessageFactory factory) : m_key(std::move(factory)) {}

    TQMXSolutionsAndMessages &Key() { return m_key; }
    int GetSolutionCount() const { return m_key.GetSolutionCount(); }
    TQMXSolution *GetSolution(int index) const { return m_key.GetSolution(index); }
    TQMXSolution *AddSolution(const QString &text) { return m_key.AddSolution(text); }
    TQMXMessage *GetRightMessage() { return m_key.GetRightMessage(); }
    TQMXMessage *GetDefaultWrongMessage() { return m_key.GetDefaultWrongMessage(); }
    int GetWrongMessageCount() const { return m_key.GetWrongMessageCount(); }
    TQMXMessage *GetWrongMessage(int index) const { return m_key.GetWrongMessage(index); }
    TQMXMessage *AddWrongMessage() { return m_key.AddWrongMessage(); }

protected:
    ~TQMXAnswerKeyHolder() = default;

    TQMXSolutionsAndMessages m_key;
};

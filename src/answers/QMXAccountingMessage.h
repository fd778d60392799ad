// A wrong message of the accounting table: its condition may name the
// table's cells by address ("@B3", "@B3.abs", "@B3.iswrong",
// "@B3.iscorrect"), which the table answers.
#pragma once

#include "platform/variant/Variant.h"
#include "problem/QMXMessage.h"

class TQMXAccountingTable;

class TQMXAccountingMessage : public TQMXMessage
{
public:
    TQMXAccountingMessage(TQMXProblem *problem, TQMXAccountingTable *table) : TQMXMessage(problem), m_table(table) {}

    bool ConditionHolds() const override;
    // The condition's value with the cell references resolved; raises the
    // parse or evaluation error.
    Variant EvaluateCondition() const;

private:
    TQMXAccountingTable *m_table; // owns this message
};

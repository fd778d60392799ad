// SYMEQ: symbolic equality of two texts under an answer rule. The node runs
// the answer checker itself, so its value does not depend on the problem's
// answer-check hook.
#include "expr/QMXEvaluator.h"
#include "expr/QMXExprExtNodes.h"

Variant TQMXExprSimEq::Evaluate()
{
    TQMXEvaluator checker(m_problem);
    checker.Rule = TQMXAnswerRule(m_rule);
    checker.Response = m_problem ? m_problem->ExpandReferencesEx(m_response, 1) : m_response;
    checker.AddSolution(m_problem ? m_problem->ExpandReferencesEx(m_solution, 1) : m_solution, QString());
    return Variant(checker.Check() == crCorrect);
}

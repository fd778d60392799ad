// The answer checker: judges one typed response against the correct answers
// ("solutions") of an answer object under an answer rule.
//
// The response and each solution are parsed with the expression language and
// their values compared: directly when the solution has no symbols, over eight
// random trials of its symbols otherwise. The rule then asks for a form
// (similar tree, exact tree, reduced fraction, plain number, ...). Every
// outcome, including parse and evaluation errors, becomes a `TQMXCheckResult`
// with a message; nothing but out-of-memory leaves `Check`.
//
// Typical use (the answer field, SYMEQ, the relation "=" on an answer field):
//     TQMXEvaluator ev(problem);
//     ev.Response = typed;
//     ev.Rule = arNumeric;
//     ev.AddSolution(expandedSolution, mask);
//     TQMXCheckResult r = ev.Check();   // then ev.Message, ev.MatchedSolution
#pragma once

#include "expr/QMXExpr.h"
#include "expr/QMXExpression.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Random;
class TQMXRealProgram;

// Raised by the form rules: the value is right, the form is not (-> crWrongForm).
QB_DECLARE_EXCEPTION(TQMXBadFormException, QbException);
// Incorrect, with a text that says why (-> crIncorrectWithMessage).
QB_DECLARE_EXCEPTION(TQMXIncorrectException, QbException);
// Evaluating a tree failed; a random trial is repeated with new values.
QB_DECLARE_EXCEPTION(TQMXTryAgainException, QbException);
// A random trial whose values lie beyond the range of doubles in both trees
// and that no wider evaluation could settle: it does not decide, and is drawn
// again with values nearer 1.
QB_DECLARE_EXCEPTION(TQMXUndecidedException, QbException);

// Answer rules, in the order of their keywords (attribute "rule", SYMEQ's rule argument).
enum TQMXAnswerRule : int {
    arAnyForm = 0,       // "anyform"
    arSimilarForm,       // "similarform"
    arExact,             // "exact"
    arText,              // "text"
    arReducedNum,        // "reducednum"
    arNumeric,           // "numeric"
    arNumericFrac,       // "numericfrac"
    arNumericMult,       // "numericmult"
    arNoEvalFrac,        // "noevalfrac"
    arNoReduceFrac,      // "noreducefrac"
    arNoDecimalEquiv,    // "nodecimalequiv"
};
constexpr int kQMXAnswerRuleCount = 11;

// Whether numbers of 1000 or more need thousands separators (attribute "commanumber").
enum TQMXCommaNumberPolicy : int { cnAllowed = 0, cnNotAllowed = 1, cnRequired = 2 };

enum TQMXCheckResult : int {
    crCorrect = 0,
    crWrongForm = 1,
    crIncorrect = 2,
    crParseError = 3,
    crIncorrectWithMessage = 4,
};

// Keyword and display name of a rule; lookup without regard to case.
QString AnswerRuleKeyword(TQMXAnswerRule rule);
QString AnswerRuleDescription(TQMXAnswerRule rule);
std::optional<TQMXAnswerRule> AnswerRuleFromKeyword(const QString &keyword);
// Keyword ("allowed", "notallowed", "required") and display name of a comma policy.
QString CommaNumberPolicyKeyword(TQMXCommaNumberPolicy policy);
QString CommaNumberPolicyName(TQMXCommaNumberPolicy policy);
std::optional<TQMXCommaNumberPolicy> CommaNumberPolicyFromKeyword(const QString &keyword);

// The texts the checker shows to the student.
namespace qmxcheck {
extern const char *const kOrderedPairMessage;
extern const char *const kRoundingMessage;
extern const char *const kUndecidedMessage;
}

// A symbolic variable met in a solution, with its value in the current trial.
class TQMXEvalSymVar
{
public:
    explicit TQMXEvalSymVar(const QString &name) : Name(name) {}
    QString Name;
    double Value = 0;
    // Set during random trials when the symbol appears inside a factorial, a
    // combination or a permutation: it then takes small whole values.
    bool Whole = false;
};

class TQMXEvaluator
{
public:
    // `problem` gives the log, number formatting, currency and separators; null
    // uses the defaults (",", dollar, no log). Not owned.
    explicit TQMXEvaluator(IQMXExprContext *problem = nullptr);
    ~TQMXEvaluator();
    TQMXEvaluator(const TQMXEvaluator &) = delete;
    TQMXEvaluator &operator=(const TQMXEvaluator &) = delete;

    static std::unique_ptr<TQMXEvaluator> Create(IQMXExprContext *problem) { return std::make_unique<TQMXEvaluator>(problem); }

    // Appends a solution text (references already expanded) and its number mask ("" for none).
    void AddSolution(const QString &text, const QString &mask = QString());
    // Checks `Response` against the solutions; `Message` and `MatchedSolution` are valid afterwards.
    TQMXCheckResult Check();

    // ---- settings, written by the caller before `Check` ----
    IQMXExprContext *Problem = nullptr;
    QString Response;
    TQMXAnswerRule Rule = arAnyForm;
    TQMXCommaNumberPolicy CommaPolicy = cnAllowed;
    bool AllowOrderedPairs = false;
    bool AllSolutions = false;
    QString TrialMask;       // numeric rule: mask used by random trials
    double Tolerance = 0;    // numeric rules: absolute tolerance
    bool EnforceFormatting = false;
    // The source of trial values; null uses the problem's, else the global one.
    Random *RandomSource = nullptr;

    // ---- results ----
    QString Message;
    int MatchedSolution = -1;
    // The solutions that could not be read or computed during the last check,
    // by index, with the error's message: an author's mistake, not the
    // student's, which the caller reports.
    QMap<int, QString> SolutionErrors;

    // ---- state, readable for diagnostics and tests ----
    const QStringList &Solutions() const { return m_solutions; }
    const QStringList &SolutionMasks() const { return m_masks; }
    int CurrentSolution = -1;
    const std::vector<std::unique_ptr<TQMXEvalSymVar>> &Symbols() const { return m_symbols; }
    bool InTrials = false;
    double TrialSign = 1;
    int TrialsPassed = 0;
    // Width of the trial values around 1 and -1: 1 draws from [-2,-1) u [1,2);
    // halved for each trial that does not decide.
    double TrialSpread = 1;

    // ---- the steps of a check (public for the tests and the benchmark) ----
    TQMXCheckResult CheckSolution(int index);
    TQMXCheckResult CheckAllSolutions();
    void noteSolutionError(int index, TQMXExpr *solution);
    // Parses with the checker's hooks; `isResponse`: symbols must be known and
    // student-only restrictions apply. Raises "Error parsing expression: ...".
    TQMXExprPtr ParseText(const QString &text, bool isResponse);
    TQMXCheckResult CheckResponse(TQMXExpr *solution, TQMXExpr *response, const QString &mask);
    TQMXCheckResult CompareValues(TQMXExpr *solution, TQMXExpr *response, const QString &mask);
    TQMXCheckResult CheckMonteCarlo(TQMXExpr *solution, TQMXExpr *response);
    void RandomizeSymbols();
    int CheckSimilar(const TQMXExpr *solution, const TQMXExpr *response, bool flag);
    int CheckExact(const TQMXExpr *solution, const TQMXExpr *response);
    void CheckForm(const TQMXExpr *solution, const TQMXExpr *response);
    void ClearSymbols();
    void RegisterSymbol(const QString &name);
    void CheckSymbol(const QString &name);
    Variant GetSymbolValue(const QString &name);

    static constexpr int kTrials = 8;
    static constexpr int kMaxRetries = 20;
    // Trial values of a whole symbol: kWholeLow..kWholeHigh. From 2 so that n!
    // and (n+1)! never coincide (0! = 1! = 1) and n - 1 stays positive; up to 10
    // so that every factorial the trials meet stays exact.
    static constexpr int kWholeLow = 2;
    static constexpr int kWholeHigh = 10;
    // Redraws of the whole symbols per trial until every factorial, combination
    // and permutation is defined (comb(n,k) needs n >= k).
    static constexpr int kWholeRedraws = 100;
    // Trials that do not decide (values beyond the range of doubles) redrawn
    // with values nearer 1 before the check says it cannot decide.
    static constexpr int kUndecidedRedraws = 20;

private:
    // Runs a check; the faults that carry a verdict (a wrong form, an
    // incorrect answer told why) end it with their message, others go on.
    template <typename Run>
    TQMXCheckResult withVerdictFaults(Run &&check);
    // Each item of the response list matches one solution left (taken
    // from the lists as it matches).
    TQMXCheckResult matchEachItem(QStringList &solutions, QStringList &masks);

    // The steps of `CompareValues` (QMXEvaluatorEquivalence.cpp).
    struct ValueComparison;

    TQMXExprPtr parseWith(const QString &text, bool isResponse, bool studentText);
    void formRules(const TQMXExpr *s, const TQMXExpr *r);
    void numericFormRules(const TQMXExpr *response, const QString &mask);
    void logFailure(const char *firstLine, const TQMXExpr *s, const TQMXExpr *r, const Variant &v1, const Variant &v2);
    void log(const QString &line);
    // Marks the symbols inside factorials, combinations and permutations of
    // `tree` as whole and keeps those nodes for `wholeNodesDefined`.
    void collectWholeNodes(TQMXExpr *tree, int depth = 0);
    void markWhole(const TQMXExpr *node, int depth);
    bool wholeNodesDefined();
    void clearWhole();
    // Trial value of a symbol, by name (for the wide and exact evaluations).
    double symbolValue(const QString &name) const;
    // After trials that all passed: formulas with whole coefficients compared
    // exactly at the last trial's values. False when they differ.
    bool exactTrialAgrees(TQMXExpr *S, TQMXExpr *R);
    // The value of a tree, on the real path when it is compiled for the trials.
    Variant evaluateTree(TQMXExpr *tree);

    // Number settings of the problem (defaults without one).
    bool siStyle() const;
    bool decimalComma() const;
    QChar thousandsChar() const;
    QChar currencyChar() const;
    int currencyIndex() const; // 0 dollar, 1 pound, 2 euro, 3 yen
    QString formatNumber(const QString &mask, double value) const;
    double parseNumber(const QString &text) const;
    Random &random();

    QStringList m_solutions;
    QStringList m_masks;
    std::vector<std::unique_ptr<TQMXEvalSymVar>> m_symbols;
    QHash<QString, TQMXEvalSymVar *> m_symbolIndex; // case-folded name
    QHash<QString, TQMXEvalSymVar *> m_symbolSpelled; // names as written, found without folding
    TQMXEvalSymVar *findSymbol(const QString &name) const;
    std::vector<TQMXExpr *> m_wholeNodes;           // during trials: factorials, comb, perm
    // During trials: the response's and the solution's trees compiled for the
    // real path, reading the symbols' trial values in place (null: evaluate the tree).
    std::unique_ptr<TQMXRealProgram> m_trialPrograms[2];
    const TQMXExpr *m_trialTrees[2] = {nullptr, nullptr};
};

// One check of a response against one solution under a rule keyword, as the
// problem's answer-check hook and SYMEQ need it: true exactly when correct.
// An unknown rule keyword raises the SYMEQ list of valid rules.
bool QMXCheckAnswer(IQMXExprContext *problem, const QString &response, const QString &solution,
                    const QString &ruleKeyword, bool allowOrderedPairs);

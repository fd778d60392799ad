// The answer checker: vocabulary, solutions, the order in which solutions are
// tried, parsing with the symbol hooks, and the problem's number settings.
// The comparison of one response tree with one solution tree is in
// QMXEvaluatorEquivalence.cpp.
#include "expr/QMXEvaluator.h"

#include "expr/QMXExprFunction.h"
#include "expr/QMXExprParser.h"
#include "expr/QMXRealProgram.h"
#include "platform/fp/Fp.h"
#include "platform/random/Random.h"
#include "utils/KXStrUtils.h"

namespace {

struct Word
{
    const char *keyword;
    const char *description;
};

// The index of an entry is the numeric value of its rule: lookups index by the enum and cast the
// found index back to it. Entry 5, "numeric", must therefore stay at the place of arNumeric; a new
// rule needs its entry at the same position in both lists.
constexpr Word kRules[kQMXAnswerRuleCount] = {
    {"anyform", "Accept any form"},
    {"similarform", "Accept similar form"},
    {"exact", "Accept only specified answer"},
    {"text", "Text comparison"},
    {"reducednum", "Fully-Reduced Number, Fraction or Mixed Number"},
    {"numeric", "Any Numeric"},
    {"numericfrac", "Numeric Fraction no operations"},
    {"numericmult", "Numeric with multiplication only"},
    {"noevalfrac", "Single non-reduced fraction"},
    {"noreducefrac", "Any non-reduced fraction"},
    {"nodecimalequiv", "Do not accept decimal equivalents"},
};

constexpr Word kCommaPolicies[3] = {{"allowed", "Allowed"}, {"notallowed", "Not allowed"}, {"required", "Required"}};

// Student text must never reach the math server, nor a nested check whose
// "solution" side would be parsed without the student's restrictions.
bool containsForbiddenNode(const TQMXExpr *node, int depth = 0)
{
    if (!node || depth > TQMXExprParser::kMaxTreeDepth)
        return false;
    if (qmxNodeAs<TQMXExprMath>(node) || qmxNodeAs<TQMXExprSimEq>(node))
        return true;
    // Arguments of objects and models are reached through their own accessors, so these two kinds
    // are walked apart from the plain child loop below.
    if (auto *o = qmxNodeAs<TQMXExprObject>(node)) {
        for (int i = 0; i < o->argumentCount(); ++i)
            if (containsForbiddenNode(o->argument(i), depth + 1))
                return true;
        return false;
    }
    if (auto *m = qmxNodeAs<TQMXExprModel>(node)) {
        for (int i = 0; i < m->argumentCount(); ++i)
            if (containsForbiddenNode(m->argument(i), depth + 1))
                return true;
        return false;
    }
    const int n = node->GetChildCount();
    for (int i = 0; i < n; ++i)
        if (containsForbiddenNode(node->GetChild(i), depth + 1))
            return true;
    return false;
}

} // namespace

namespace qmxcheck {
const char *const kOrderedPairMessage =
    "Your answer must be in the form of an ordered pair.  Make sure you have enclosed your answer in parentheses.";
const char *const kRoundingMessage =
    "Be sure to read any instructions given in the problem. If there are no special instructions make sure your "
    "answer is rounded to the correct number of digits.";
// Carried by TQMXUndecidedException out of the value comparison; once there is nothing left to
// draw again it is rethrown as TQMXIncorrectException and reaches the student as
// crIncorrectWithMessage.
const char *const kUndecidedMessage =
    "your answer could not be checked: its values are too large or too small to compare with the correct answer.";
} // namespace qmxcheck

QString AnswerRuleKeyword(TQMXAnswerRule rule)
{
    // A value outside the table, such as one cast from a stray integer, gives a null string
    // instead of reading past the array.
    return (rule >= 0 && rule < kQMXAnswerRuleCount) ? QLatin1String(kRules[rule].keyword) : QString();
}

QString AnswerRuleDescription(TQMXAnswerRule rule)
{
    return (rule >= 0 && rule < kQMXAnswerRuleCount) ? QLatin1String(kRules[rule].description) : QString();
}

// Blanks around the keyword and its case are ignored, so " Numeric " finds arNumeric. An unknown
// keyword gives no value, and the caller decides whether that is an error.
std::optional<TQMXAnswerRule> AnswerRuleFromKeyword(const QString &keyword)
{
    const QString k = keyword.trimmed();
    for (int i = 0; i < kQMXAnswerRuleCount; ++i)
        if (k.compare(QLatin1String(kRules[i].keyword), Qt::CaseInsensitive) == 0)
            return TQMXAnswerRule(i);
    return std::nullopt;
}

QString CommaNumberPolicyKeyword(TQMXCommaNumberPolicy policy)
{
    return (policy >= 0 && policy < 3) ? QLatin1String(kCommaPolicies[policy].keyword) : QString();
}

QString CommaNumberPolicyName(TQMXCommaNumberPolicy policy)
{
    return (policy >= 0 && policy < 3) ? QLatin1String(kCommaPolicies[policy].description) : QString();
}

std::optional<TQMXCommaNumberPolicy> CommaNumberPolicyFromKeyword(const QString &keyword)
{
    const QString k = keyword.trimmed();
    for (int i = 0; i < 3; ++i)
        if (k.compare(QLatin1String(kCommaPolicies[i].keyword), Qt::CaseInsensitive) == 0)
            return TQMXCommaNumberPolicy(i);
    return std::nullopt;
}

// ---- TQMXEvaluator ----

TQMXEvaluator::TQMXEvaluator(IQMXExprContext *problem) : Problem(problem) {}

// Defined here because the header only forward-declares TQMXRealProgram: destroying the unique_ptr
// members needs the complete type, which this file includes.
TQMXEvaluator::~TQMXEvaluator() = default;

// The two lists stay parallel: the mask at an index belongs to the solution at that index, so
// whatever adds or removes one must do the same to the other.
void TQMXEvaluator::AddSolution(const QString &text, const QString &mask)
{
    m_solutions.append(text);
    m_masks.append(mask);
}

TQMXCheckResult TQMXEvaluator::Check()
{
    MatchedSolution = -1;
    SolutionErrors.clear();
    // Arithmetic faults become errors while checking; the scope restores the
    // caller's mode however the check ends.
    FpStrictScope strict;
    InTrials = false;
    // With a single solution the ordinary path below is taken even when AllSolutions is set. The
    // list check leaves MatchedSolution at -1, also when the answer is correct, since no one
    // solution decided it.
    if (AllSolutions && m_solutions.size() > 1)
        return CheckAllSolutions();
    TQMXCheckResult result = crCorrect;
    // The first solution that matches ends the search. Otherwise the verdict and Message are those
    // of the last one tried: crWrongForm for solution 0 followed by crIncorrect for solution 1
    // returns crIncorrect.
    for (int i = 0; i < m_solutions.size(); ++i) {
        result = CheckSolution(i);
        if (result == crCorrect) {
            MatchedSolution = i;
            return crCorrect;
        }
    }
    return result;
}

// Both faults are also caught by the wider handlers of the callers, so they have to be turned into
// verdicts in here first. Without this step a right value in the wrong form would be reported as
// plain crIncorrect.
template <typename Run>
TQMXCheckResult TQMXEvaluator::withVerdictFaults(Run &&check)
{
    try {
        return check();
    } catch (const TQMXBadFormException &e) {
        Message = e.message();
        return crWrongForm;
    } catch (const TQMXIncorrectException &e) {
        Message = e.message();
        return crIncorrectWithMessage;
    }
}

TQMXCheckResult TQMXEvaluator::CheckSolution(int index)
{
    Message.clear();
    CurrentSolution = index;
    ClearSymbols();
    // Declared outside the try block so that the handler can tell which parse failed: a null
    // solution means the solution's own text, a set one means the response's.
    TQMXExprPtr solution;
    TQMXExprPtr response;
    try {
        // The solution must be parsed first. Its parse registers the symbols, and the response's
        // parse then rejects names that are not among them.
        solution = ParseText(m_solutions.at(index), false);
        response = ParseText(Response, true);
    } catch (const QbException &e) {
        // The solution was read and is a pair, so the response is what failed to parse. The hint
        // about parentheses replaces the parser's message, and the verdict is
        // crIncorrectWithMessage, not crParseError.
        if (solution && dynamic_cast<const TQMXExprOrderedPair *>(solution.get())) {
            Message = QLatin1String(qmxcheck::kOrderedPairMessage);
            return crIncorrectWithMessage;
        }
        // Recorded only when the solution itself could not be read; a response that fails to parse
        // leaves SolutionErrors alone.
        if (!solution)
            SolutionErrors.insert(index, e.message());
        Message = e.message();
        return crParseError;
    }
    try {
        return withVerdictFaults([&] { return CheckResponse(solution.get(), response.get(), m_masks.value(index)); });
    } catch (const std::bad_alloc &) {
        // bad_alloc is a std::exception too, so without this handler running out of memory would
        // be judged as a wrong answer.
        throw;
    } catch (const std::exception &) {
        // An evaluation error shows the student no text. The list check differs here: it keeps the
        // error's message along with crIncorrect.
        Message.clear();
        noteSolutionError(index, solution.get());
        return crIncorrect;
    }
}

// The error that ended the check does not say which tree raised it, so the solution is evaluated
// once more on its own. A response of 1/0 against a solution of 3 records nothing; a solution of
// 1/0 is recorded.
void TQMXEvaluator::noteSolutionError(int index, TQMXExpr *solution)
{
    // A solution without symbols has one value; when that value cannot be
    // computed (a missing variable, a division by zero) no answer can match.
    if (!solution || !m_symbols.empty())
        return;
    try {
        solution->Evaluate();
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const QbException &e) {
        SolutionErrors.insert(index, e.message());
    } catch (const std::exception &e) {
        SolutionErrors.insert(index, QString::fromUtf8(e.what()));
    }
}

TQMXCheckResult TQMXEvaluator::CheckAllSolutions()
{
    Message.clear();
    CurrentSolution = 0;
    // Cleared once for the whole list, not per solution: symbols of the response and of the
    // solutions read so far pile up. Once there is a symbol, even a solution without one is
    // compared over random trials.
    ClearSymbols();
    // Copies, because matching removes entries; m_solutions and m_masks must survive for the next
    // check.
    QStringList solutions = m_solutions;
    QStringList masks = m_masks;
    try {
        return withVerdictFaults([&] { return matchEachItem(solutions, masks); });
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const QbException &e) {
        Message = e.message();
        return crIncorrect;
    } catch (const std::exception &e) {
        Message = QString::fromUtf8(e.what());
        return crIncorrect;
    }
}

TQMXCheckResult TQMXEvaluator::matchEachItem(QStringList &solutions, QStringList &masks)
{
    // The response's symbols are registered like a solution's: the list is
    // read before any solution.
    TQMXExprPtr list = parseWith(QLatin1Char('[') + Response + QLatin1Char(']'), false, true);
    auto *items = dynamic_cast<TQMXExprList *>(list.get());
    // The counts must agree before anything is compared, so leaving out an answer or giving one
    // too many is incorrect.
    if (!items || items->count() != solutions.size())
        return crIncorrect;
    // Items are taken in order and each uses up the first remaining solution it matches. With
    // solutions 2 and 3, the response "2,2" fails: the first 2 removes solution 2, and the second
    // is left with only 3. A wrong-form fault leaves both loops and becomes the verdict for the
    // whole list.
    for (int k = 0; k < items->count(); ++k) {
        bool found = false;
        for (int i = 0; i < solutions.size() && !found; ++i) {
            TQMXExprPtr solution = ParseText(solutions.at(i), false);
            if (CheckResponse(solution.get(), items->GetChild(k), masks.value(i)) == crCorrect) {
                // Removing shifts the later indices, which does no harm because found ends the
                // inner loop right after. The mask goes with its solution to keep the lists
                // parallel.
                solutions.removeAt(i);
                masks.removeAt(i);
                found = true;
            }
        }
        if (!found)
            return crIncorrect;
    }
    return crCorrect;
}

TQMXExprPtr TQMXEvaluator::ParseText(const QString &text, bool isResponse)
{
    return parseWith(text, isResponse, isResponse);
}

// The two flags are separate for the sake of the response list: it registers its symbols as a
// solution does (isResponse false) but is still typed by the student, so the node ban applies
// (studentText true).
TQMXExprPtr TQMXEvaluator::parseWith(const QString &text, bool isResponse, bool studentText)
{
    // A working copy, since the absolute bars are marked in the string itself. The error texts
    // below quote this marked copy, and the column numbers count in it.
    QString source = text;
    TQMXExprParser::MarkAbsoluteBars(source);
    try {
        TQMXExprParserX parser;
        // Depends on the rule alone, so response and solution are parsed with the same setting.
        parser.EquationRelations = Rule == arAnyForm || Rule == arSimilarForm;
        parser.Problem = Problem;
        if (isResponse)
            parser.OnSymbolCreated = [this](TQMXExprSymbolicVar *, const QString &name) { CheckSymbol(name); };
        else
            parser.OnSymbolCreated = [this](TQMXExprSymbolicVar *, const QString &name) { RegisterSymbol(name); };
        // The value is looked up by name at each call, so it is the one of the current trial.
        parser.OnGetSymbolValue = [this](TQMXExprSymbolicVar *, const QString &name, Variant &result) {
            result = GetSymbolValue(name);
        };
        TQMXExprPtr tree;
        // The parser's numbered error is first turned into text with its column; the outer
        // handlers then add the "Error parsing expression" prefix, as they do for the ban on
        // forbidden nodes.
        try {
            tree = parser.Execute(source);
        } catch (const EQMXParseError &e) {
            throw EQMXExprError(QStringLiteral("%1 near column %2").arg(TQMXExprParser::ErrorText(e.number)).arg(e.column));
        }
        if (studentText && containsForbiddenNode(tree.get()))
            throw EQMXExprError(QStringLiteral("MATH, MEVAL and SYMEQ may not be used in an answer."));
        return tree;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const QbException &e) {
        throw EQMXExprError(QStringLiteral("Error parsing expression: %1\r\n%2").arg(source, e.message()));
    } catch (const std::exception &e) {
        throw EQMXExprError(QStringLiteral("Error parsing expression: %1\r\n%2").arg(source, QString::fromUtf8(e.what())));
    }
}

// ---- symbols ----

void TQMXEvaluator::ClearSymbols()
{
    // Both indexes hold plain pointers to symbols owned by m_symbols, so all three are emptied
    // together. This must not happen during trials, because the compiled trees read the symbols'
    // values in place.
    m_symbolIndex.clear();
    m_symbolSpelled.clear();
    m_symbols.clear();
}

// Symbol names ignore case; a name as it was written before is found
// without folding it (the trials look names up many times).
TQMXEvalSymVar *TQMXEvaluator::findSymbol(const QString &name) const
{
    if (TQMXEvalSymVar *symbol = m_symbolSpelled.value(name))
        return symbol;
    return m_symbolIndex.value(name.toLower());
}

// Spellings that differ only in case share one symbol. After "X", the name "x" finds the folded
// key "x" and adds just a second spelling for the same object. Symbols are held by unique_ptr, so
// these pointers stay valid when the vector grows.
void TQMXEvaluator::RegisterSymbol(const QString &name)
{
    if (m_symbolSpelled.contains(name))
        return;
    const QString key = name.toLower();
    TQMXEvalSymVar *symbol = m_symbolIndex.value(key);
    if (!symbol) {
        m_symbols.push_back(std::make_unique<TQMXEvalSymVar>(name));
        symbol = m_symbols.back().get();
        m_symbolIndex.insert(key, symbol);
    }
    m_symbolSpelled.insert(name, symbol);
}

// Unlike RegisterSymbol this never creates a symbol. For a solution "x+1", a response "X+1" only
// adds the spelling "X", while "y+1" raises the error.
void TQMXEvaluator::CheckSymbol(const QString &name)
{
    if (m_symbolSpelled.contains(name))
        return;
    TQMXEvalSymVar *symbol = m_symbolIndex.value(name.toLower());
    if (!symbol)
        throw EQMXExprError(QStringLiteral("Variable <%1> is not found in correct answer.").arg(name));
    m_symbolSpelled.insert(name, symbol);
}

// An unknown name gives 0 here, where GetSymbolValue raises an error.
double TQMXEvaluator::symbolValue(const QString &name) const
{
    const TQMXEvalSymVar *symbol = findSymbol(name);
    return symbol ? symbol->Value : 0;
}

Variant TQMXEvaluator::GetSymbolValue(const QString &name)
{
    TQMXEvalSymVar *symbol = findSymbol(name);
    if (!symbol)
        throw EQMXExprError(QStringLiteral("Symblic variable <%1> does not exist.").arg(name));
    return Variant(symbol->Value);
}

void TQMXEvaluator::RandomizeSymbols()
{
    Random &source = random();
    // The range includes both ends: 10 - 2 + 1 = 9 possible values, 2 to 10.
    auto drawWhole = [&source] { return double(kWholeLow + source.nextInt(kWholeHigh - kWholeLow + 1)); };
    for (auto &symbol : m_symbols) {
        // Whole symbols ignore TrialSpread; halving the spread pulls only the real symbols towards
        // 1 and -1.
        if (symbol->Whole) {
            symbol->Value = drawWhole();
            continue;
        }
        // The draw in [0,2) picks sign and size at once. With spread 1, 0.5 becomes -1.5 and 1.5
        // stays; with spread 0.5 they become -1.25 and 1.25. The size never falls below 1, which
        // keeps the values away from zero.
        double r = 2 * source.next();
        if (TrialSpread != 1) // nearer 1: 1 + spread·u or -(1 + spread·u)
            r = r < 1 ? -(1 + TrialSpread * (1 - r)) : 1 + TrialSpread * (r - 1);
        else if (r < 1)
            r -= 2;
        symbol->Value = r;
    }
    // Whole symbols are drawn again, alone, until every factorial, combination
    // and permutation is defined; an expression that never is (say (-n)!) keeps
    // the last draw and fails its trial as any evaluation error does.
    for (int attempt = 0; attempt < kWholeRedraws && !m_wholeNodes.empty() && !wholeNodesDefined(); ++attempt)
        for (auto &symbol : m_symbols)
            if (symbol->Whole)
                symbol->Value = drawWhole();
}

void TQMXEvaluator::collectWholeNodes(TQMXExpr *node, int depth)
{
    if (!node || depth > TQMXExprParser::kMaxTreeDepth)
        return;
    if (auto *f = qmxNodeAs<TQMXExprFunction>(node);
        f && (f->code() == TQMXFunction::Fact || f->code() == TQMXFunction::Comb || f->code() == TQMXFunction::Perm)) {
        // Plain pointers into the trees being compared, valid only while those trees live;
        // CheckMonteCarlo empties the list when it ends.
        m_wholeNodes.push_back(node);
        markWhole(node, depth);
    }
    // The walk goes on below a node just collected, so nested ones such as the inner factorial of
    // (n!)! are kept as well.
    for (int i = 0; i < node->GetChildCount(); ++i)
        collectWholeNodes(node->GetChild(i), depth + 1);
}

// Every symbol at any depth below the node is marked, as n in (2*n+1)!. The mark belongs to the
// symbol, not to the place: in x! + x/3 both uses of x get the same whole value.
void TQMXEvaluator::markWhole(const TQMXExpr *node, int depth)
{
    if (!node || depth > TQMXExprParser::kMaxTreeDepth)
        return;
    if (auto *v = qmxNodeAs<TQMXExprSymbolicVar>(node)) {
        if (TQMXEvalSymVar *symbol = findSymbol(v->name()))
            symbol->Whole = true;
        return;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        markWhole(node->GetChild(i), depth + 1);
}

// Evaluates the nodes only to see whether one raises an error; the values are dropped. With n = 3
// and k = 5, comb(n,k) is undefined and asks for another draw.
bool TQMXEvaluator::wholeNodesDefined()
{
    for (TQMXExpr *node : m_wholeNodes) {
        try {
            node->Evaluate();
        } catch (const std::bad_alloc &) {
            throw;
        } catch (const std::exception &) {
            return false;
        }
    }
    return true;
}

// Symbols can outlive one comparison when a response list is matched, so a mark left standing
// would restrict the values drawn for the next solution.
void TQMXEvaluator::clearWhole()
{
    m_wholeNodes.clear();
    for (auto &symbol : m_symbols)
        symbol->Whole = false;
}

// ---- problem settings ----

void TQMXEvaluator::log(const QString &line)
{
    if (Problem)
        Problem->LogMessage(line);
}

// Any separator other than a comma counts as SI style; without a problem the separator is a comma
// and this is false.
bool TQMXEvaluator::siStyle() const { return thousandsChar() != QLatin1Char(','); }

bool TQMXEvaluator::decimalComma() const { return Problem && Problem->SICommaDecimal(); }

QChar TQMXEvaluator::thousandsChar() const { return Problem ? Problem->GetThousandsSeparator() : QLatin1Char(','); }

QChar TQMXEvaluator::currencyChar() const { return Problem ? Problem->CurrencySymbol() : QLatin1Char('$'); }

int TQMXEvaluator::currencyIndex() const
{
    const QChar c = currencyChar();
    for (int i = 0; i < 4; ++i)
        if (CurrencySymbol(TCurrencyType(i)) == c)
            return i;
    // A currency sign that is none of the four types is treated as the dollar.
    return 0;
}

QString TQMXEvaluator::formatNumber(const QString &mask, double value) const
{
    if (Problem)
        return Problem->FormatNumber(value, mask);
    return FormatNumberByMask(mask, currDollar, value);
}

// Must read what formatNumber writes, with the same separators and currency: the numeric rule
// rounds a solution by formatting it and reading it back, so 2.34567 under a two-decimal mask
// becomes 2.35.
double TQMXEvaluator::parseNumber(const QString &text) const
{
    return ParseFormattedNumber(text, TCurrencyType(currencyIndex()), decimalComma(), thousandsChar());
}

// Returned by reference, so the draws advance the chosen source itself and successive trials get
// new values.
Random &TQMXEvaluator::random()
{
    if (RandomSource)
        return *RandomSource;
    if (Problem)
        return Problem->RandomSource();
    return Random::global();
}

// ---- one-shot check for SYMEQ and the problem's answer-check hook ----

bool QMXCheckAnswer(IQMXExprContext *problem, const QString &response, const QString &solution,
                    const QString &ruleKeyword, bool allowOrderedPairs)
{
    // An unknown keyword is raised to the caller before any check starts, unlike parse and
    // evaluation errors, which Check turns into a verdict.
    const auto rule = AnswerRuleFromKeyword(ruleKeyword);
    if (!rule)
        throw EQMXExprError(QLatin1Char('"') + ruleKeyword + QStringLiteral("\" is not a valid answer rule."));
    // A checker of its own, so a check nested in another one leaves the outer symbols and trial
    // state untouched.
    TQMXEvaluator checker(problem);
    checker.Rule = *rule;
    checker.AllowOrderedPairs = allowOrderedPairs;
    checker.Response = response;
    checker.AddSolution(solution, QString());
    // Wrong form, parse error and undecided values all come back as false; the message is dropped
    // with the checker.
    return checker.Check() == crCorrect;
}

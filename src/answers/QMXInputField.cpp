#include "answers/QMXInputField.h"

#include "answers/AnswerFormats.h"
#include "answers/QMXInputFieldControls.h"
#include "equation/KXEqDocument.h"
#include "equation/KXEqEditModel.h"
#include "equation/frmResponseHint.h"
#include "expr/QMXExpression.h"
#include "expr/QMXValueKinds.h"
#include "problem/QMXVariable.h"
#include "platform/core/Exception.h"
#include "platform/fp/Fp.h"
#include "problem/AttrParsers.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXMarkupChecks.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXTolerance.h"
#include "utils/KXMath.h"
#include "utils/KXQuote.h"
#include "utils/KXStrUtils.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QStringList &ruleWords()
{
    static const QStringList words = QString::fromLatin1(kFieldRuleWords).split(u'|');
    return words;
}

const QStringList &commaWords()
{
    static const QStringList words = QString::fromLatin1(kFieldCommaWords).split(u'|');
    return words;
}

bool sameName(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Prepares a compared text of the text rule.
QString prepareText(const QString &text, bool ignoreSpaces)
{
    QString t = EscapeMarkupText(text).trimmed();
    if (ignoreSpaces)
        t.remove(QLatin1Char(' '));
    return t;
}

// Clears the flag when the property computation leaves, normally or not.
struct EvaluatingGuard {
    bool &flag;
    explicit EvaluatingGuard(bool &f) : flag(f) { flag = true; }
    ~EvaluatingGuard() { flag = false; }
};

// The reason of a parse error without the probe text and its column, which
// would point into the text with its references replaced.
QString parseReason(const QString &message)
{
    QString reason = message.section(QStringLiteral("\r\n"), -1).trimmed();
    static const QRegularExpression column(QStringLiteral(" near column [0-9]+$"));
    reason.remove(column);
    return reason;
}

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool isAsciiWordChar(QChar c) { return isAsciiLetter(c) || (c >= u'0' && c <= u'9'); }

// The text with every reference replaced by "1": "~name", "~name.member" or
// "~name.~member" (ASCII letters, digits and "_", a name not beginning with a
// digit), and "~[any text]" up to its "]" (or a backslash, which ends it
// too); a "~" that begins none of them stays. Scanned by hand: a load should not
// pay for compiling a regular expression.
QString referencesAsNumbers(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] != u'~' || i + 1 >= n || !(text[i + 1] == u'[' || isAsciiLetter(text[i + 1]))) {
            out += text[i++];
            continue;
        }
        qsizetype j = i + 1;
        if (text[j] == u'[') {
            ++j;
            while (j < n && text[j] != u']' && text[j] != u'\\')
                ++j;
            if (j < n)
                ++j; // the closing "]" or backslash
        } else {
            while (j < n && isAsciiWordChar(text[j]))
                ++j;
            // ".member" or ".~member", only when a member name follows.
            qsizetype k = j;
            if (k < n && text[k] == u'.') {
                ++k;
                if (k < n && text[k] == u'~')
                    ++k;
                const qsizetype member = k;
                while (k < n && isAsciiWordChar(text[k]))
                    ++k;
                if (k > member)
                    j = k;
            }
        }
        out += u'1';
        i = j;
    }
    return out;
}

// "-" at most once at the front, then only digits, "." and "," (or nothing).
bool isPlainNumberText(const QString &text)
{
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u','))
            return false;
    }
    return true;
}

} // namespace

TQMXInputField::TQMXInputField(TQMXObjectHolder *holder)
    : TQMXInputObject(holder), m_answeredPopup([this]() -> QWidget * { return MakeRollover(); })
{
    Tag = QStringLiteral("field");
}

TQMXInputField::~TQMXInputField() = default;

TQMXProblemContext *TQMXInputField::context() const { return Problem() ? Problem()->ExprContext() : nullptr; }

void TQMXInputField::log(const QString &line)
{
    if (Problem())
        Problem()->LogMessage(line);
}

bool TQMXInputField::IsSocratic() const { return Problem() && Problem()->ProblemType == qmxSocraticEx; }

// ---- solutions and messages ----

QString TQMXInputField::GetSolutionsText(bool expand)
{
    QStringList lines;
    for (int i = 0; i < GetSolutionCount(); ++i) {
        const QString raw = GetSolution(i)->Text;
        QString text = raw;
        if (expand && context()) {
            try {
                text = context()->ExpandReferences(raw);
            } catch (const std::exception &) {
                text = raw;
            }
        }
        lines << text;
    }
    return lines.join(QStringLiteral("\r\n"));
}

// ---- XML ----

void TQMXInputField::ReadXml(const xml::XmlElement &element)
{
    TQMXInputObject::ReadXml(element); // "maxtries", solutions and messages
    Format = element.attribute("format");
    Tolerance = element.attribute("tol");
    Rule = TQMXAnswerRule(AttrToEnum(element.attribute("rule"), ruleWords(), arAnyForm));
    // An unknown rule or attribute is named to the author by the load's
    // check of the field's format table (AnswerFormats.cpp).
    CommaNumber = TQMXCommaNumberPolicy(AttrToEnum(element.attribute("commanumber"), commaWords(), cnAllowed));
    AllSolutions = AttrToBool(element.attribute("allsolutions"), false);
    EnforceFormatting = AttrToBool(element.attribute("enforceformatting"), false);
    OrderedPairs = AttrToBool(element.attribute("orderedpairs"), false);
    NoFunctions = AttrToBool(element.attribute("nofunc"), false);
    DisplayAnswer = element.attribute("dispans");
    IgnoreSpaces = AttrToBool(element.attribute("ignorespaces"), true);
    IgnoreCase = AttrToBool(element.attribute("ignorecase"), true);
}

void TQMXInputField::CheckReferences()
{
    // The answer shown in place of the solution is an equation: one the
    // equation reader cannot read shows "!ERROR".
    if (!DisplayAnswer.trimmed().isEmpty()) {
        QSet<QString> seen;
        WarnEquationText(*this, ObjectWarningHead(*this), "dispans=\"%1\"", DisplayAnswer, "!ERROR", seen);
    }
    if (!context())
        return;
    for (int i = 0; i < GetSolutionCount(); ++i) {
        const QString &text = GetSolution(i)->Text;
        const QStringList unknown = context()->UnknownReferences(text);
        for (const QString &name : unknown)
            Warn(QStringLiteral("Field <%1>: the solution \"%2\" names <%3>, which is not an object of the problem.")
                     .arg(Name(), QuotedHead(text), name));
        // A misspelt model is named as such, not by the arity the reader
        // finds for a model it does not know.
        const QStringList models = Rule == arText ? QStringList() : context()->UnknownModelCalls(text);
        for (const QString &why : models)
            Warn(QStringLiteral("Field <%1>: the solution \"%2\" %3.").arg(Name(), QuotedHead(text.trimmed()), why));
        if (unknown.isEmpty() && models.isEmpty() && Rule != arText) {
            const QString error = solutionSyntaxError(text);
            if (!error.isEmpty())
                Warn(QStringLiteral("Field <%1>: the solution \"%2\" cannot be read: %3; it matches no answer.")
                         .arg(Name(), QuotedHead(text.trimmed()), error));
        }
    }
}

// A syntax error in a solution is found at load, before any value is drawn:
// each reference stands for a plain number, as its value will. Empty when
// the text reads.
QString TQMXInputField::solutionSyntaxError(const QString &text) const
{
    const QString probe = referencesAsNumbers(text).trimmed();
    // A number alone (the common case) needs no parser.
    if (isPlainNumberText(probe))
        return {};
    TQMXEvaluator evaluator(context());
    evaluator.Rule = Rule;
    try {
        evaluator.ParseText(probe, false);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const QbException &e) {
        return parseReason(e.message());
    } catch (const std::exception &e) {
        return parseReason(QString::fromUtf8(e.what()));
    }
    return {};
}

void TQMXInputField::WriteXml(xml::XmlElement &element)
{
    // The field's attributes stand in their own order around "maxtries", so
    // it writes the base's part itself.
    TQMXNamedObject::WriteXml(element);
    element.setAttribute("format", Format);
    if (MaxTries > 0)
        element.setAttribute("maxtries", QString::number(MaxTries));
    if (!Tolerance.isEmpty())
        element.setAttribute("tol", Tolerance);
    if (EnforceFormatting)
        element.setAttribute("enforceformatting", QStringLiteral("1"));
    element.setAttribute("rule", AnswerRuleKeyword(Rule));
    if (CommaNumber != cnAllowed)
        element.setAttribute("commanumber", CommaNumberPolicyKeyword(CommaNumber));
    if (AllSolutions)
        element.setAttribute("allsolutions", QStringLiteral("1"));
    if (OrderedPairs)
        element.setAttribute("orderedpairs", QStringLiteral("1"));
    if (NoFunctions)
        element.setAttribute("nofunc", QStringLiteral("1"));
    if (!IgnoreCase)
        element.setAttribute("ignorecase", QStringLiteral("no"));
    if (!IgnoreSpaces)
        element.setAttribute("ignorespaces", QStringLiteral("no"));
    if (!DisplayAnswer.trimmed().isEmpty())
        element.setAttribute("dispans", DisplayAnswer.trimmed());
    m_key.WriteXml(element);
}

bool TQMXInputField::CanAssignFrom(const TQMXNamedObject &source) const
{
    return qobject_cast<const TQMXInputField *>(&source) != nullptr;
}

// ---- state ----

void TQMXInputField::Reset()
{
    TQMXInputObject::Reset();
    ResponseSaved = false;
    Response.clear();
    Typed.clear();
}

xml::XmlElement TQMXInputField::SaveState(xml::XmlElement &reviewParent)
{
    xml::XmlElement data = reviewParent.appendElement(QStringLiteral("data"));
    data.setAttribute("value", Response);
    return data;
}

void TQMXInputField::LoadState(const xml::XmlElement &element)
{
    QString value = element.attribute("value");
    // A saved answer a little longer than can be typed (written back longer
    // than it was typed, or by an earlier build) comes back whole; one far
    // longer was never typed: it is dropped (it would cost time and memory
    // in proportion to its length when shown), and the rest of the saved
    // work is kept.
    if (value.size() > TKXEqEditModel::kMaxLoadedLength) {
        log(QStringLiteral("[Warning] Field <%1>: the saved answer of %2 characters is longer than an answer can be "
                           "(%3 characters); it is dropped.")
                .arg(Name(), QString::number(value.size()), QString::number(TKXEqEditModel::kMaxLoadedLength)));
        value.clear();
    }
    Response = value;
    Typed = Response;
}

// ---- grading ----

QString TQMXInputField::GetResponseText() const
{
    return AllSolutions ? QLatin1Char('[') + Response + QLatin1Char(']') : Response;
}

double TQMXInputField::GetTolerance()
{
    const TQMXTolerance tolerance = ReadTolerance(Tolerance, [this] {
        auto expr = TQMXExpression::CreateWithText(context(), Tolerance);
        expr->ExpandReferences = true;
        return expr->Evaluate();
    });
    // A tolerance below 0 or too wide that needs no value of the problem's
    // was named at load (the format table's check of "tol").
    if (!tolerance.Fault.isEmpty() && !m_toleranceWarned &&
        (tolerance.NotANumber || ToleranceLoadFault(context(), Tolerance).isEmpty())) {
        m_toleranceWarned = true;
        log(QStringLiteral("[Warning] Field <%1>: the tolerance \"%2\" %3; %4.")
                .arg(Name(), Tolerance, tolerance.Fault, QLatin1String(kNoToleranceUsed)));
    }
    return tolerance.Value;
}

QString TQMXInputField::GetSolutionFormat(int index)
{
    if (!Format.isEmpty())
        return Format;
    TQMXSolution *solution = GetSolution(index);
    if (!solution || !context())
        return {};
    try {
        auto expr = TQMXExpression::CreateWithText(context(), solution->Text);
        expr->Parse();
        if (auto *ref = dynamic_cast<TQMXExprVariable *>(expr->Tree()))
            if (auto *var = qobject_cast<TQMXVariable *>(context()->FindObject(ref->name())))
                return var->GetFormat();
    } catch (const std::exception &) {
    }
    return {};
}

TQMXGrade TQMXInputField::Judge(TQMXControlInfo *info)
{
    // The ".output" and ".response" labels hold no answer.
    if (info && !info->PropPath.isEmpty())
        return {gcCorrect, {}, 0, false};
    GradeMessage.clear();
    TQMXGradeCode code;
    if (Response.isEmpty())
        code = gcEmpty;
    else if (Rule == arText)
        code = CheckText();
    else
        code = CheckResponse();
    return AllOrNothing(code, GradeMessage);
}

void TQMXInputField::TakeAnswer(TQMXControlInfo *info)
{
    if (!info || info->PropPath.isEmpty())
        SaveResponse(info);
}

void TQMXInputField::SaveResponse(TQMXControlInfo *)
{
    if (AcceptsInput())
        Response = Typed;
    ResponseSaved = true;
}

void TQMXInputField::TakeTyped(const QString &text)
{
    if (Locked)
        return;
    Typed = text.trimmed();
}

TKXEqNumberSettings TQMXInputField::ProblemNumberSettings(const TQMXProblem *p)
{
    TKXEqNumberSettings s;
    if (p) {
        s.CurrencyType = TKXCurrency(std::clamp(int(p->Currency), 0, 3));
        s.Style = p->Numbers;
    }
    return s;
}

TKXEqNumberSettings TQMXInputField::EditorNumberSettings()
{
    TKXEqNumberSettings settings = ProblemNumberSettings(Problem());
    settings.AllowCommaNumbers = CommasAllowed();
    const QString mask = Rule == arNumeric ? GetSolutionFormat(0) : QString();
    settings.AllowDollarNumbers = mask.contains(QLatin1Char('$'));
    settings.AllowNegParens = mask.contains(QLatin1Char('(')) && mask.contains(QLatin1Char(')'));
    settings.InterpretFunctions = !NoFunctions;
    return settings;
}

TQMXGradeCode TQMXInputField::CheckResponse()
{
    MatchedSolution = -1;
    {
        // The answer read as the editor reads it: empty boxes and unmatched
        // brackets are found before any solution is looked at.
        TKXEqDocument doc;
        doc.Editable = true;
        EditorNumberSettings().ApplyTo(doc);
        try {
            doc.SetText(Response);
        } catch (const std::exception &) {
            return gcBadFormat;
        }
        if (doc.GetCount() == 0)
            return gcEmpty;
        // Rows pair their brackets as they are measured: measure the whole
        // answer once so that a matched bracket is known to be matched.
        doc.GetMetrics();
        if (!doc.IsComplete())
            return gcIncomplete;
        if (!doc.IsMatched())
            return gcBadFormat;
    }
    if (GetSolutionCount() == 0)
        log(QStringLiteral("[Warning] Field <%1> has no solution; any answer is graded correct.").arg(Name()));
    TQMXEvaluator evaluator(context());
    evaluator.Response = Response;
    evaluator.Rule = Rule;
    evaluator.CommaPolicy = CommaNumber;
    evaluator.AllowOrderedPairs = OrderedPairs;
    evaluator.AllSolutions = AllSolutions;
    if (Rule == arNumeric) {
        if (!Tolerance.isEmpty())
            evaluator.Tolerance = GetTolerance();
        evaluator.TrialMask = GetSolutionFormat(0);
        evaluator.EnforceFormatting = EnforceFormatting;
    }
    for (int i = 0; i < GetSolutionCount(); ++i) {
        QString text = GetSolution(i)->Text;
        if (context()) {
            try {
                text = context()->ExpandReferences(text);
            } catch (const std::exception &e) {
                log(QStringLiteral("Error expanding solution %1 of field <%2>: %3")
                        .arg(QString::number(i + 1), Name(), QString::fromUtf8(e.what())));
            }
        }
        evaluator.AddSolution(text, GetSolutionFormat(i));
    }
    const TQMXCheckResult result = evaluator.Check();
    MatchedSolution = evaluator.MatchedSolution;
    for (auto it = evaluator.SolutionErrors.cbegin(); it != evaluator.SolutionErrors.cend(); ++it)
        log(QStringLiteral("Error in solution %1 of field <%2>: %3").arg(QString::number(it.key() + 1), Name(), it.value()));
    switch (result) {
    case crCorrect:
        return gcCorrect;
    case crWrongForm:
        GradeMessage = evaluator.Message;
        return gcNotSimplified;
    case crIncorrectWithMessage:
        GradeMessage = evaluator.Message;
        return gcIncorrectWithMessage;
    case crIncorrect:
    case crParseError:
    default:
        return gcIncorrect;
    }
}

TQMXGradeCode TQMXInputField::CheckText()
{
    if (GetSolutionCount() == 0)
        log(QStringLiteral("[Warning] Field <%1> has no solution; a text answer cannot match.").arg(Name()));
    const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The prepared text of each solution; one that cannot be computed is
    // logged and matches nothing, so the rest of the check still runs.
    std::vector<std::optional<QString>> solutions;
    for (int i = 0; i < GetSolutionCount(); ++i) {
        try {
            auto expr = TQMXExpression::CreateWithText(context(), GetSolution(i)->Text);
            expr->ExpandReferences = true;
            solutions.emplace_back(prepareText(expr->Evaluate().toString(), IgnoreSpaces));
        } catch (const std::exception &e) {
            log(QStringLiteral("Error evaluating solution %1 of field <%2>: %3")
                    .arg(QString::number(i + 1), Name(), QString::fromUtf8(e.what())));
            solutions.emplace_back(std::nullopt);
        }
    }
    if (AllSolutions) {
        const QStringList words = Response.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (words.size() != qsizetype(solutions.size()))
            return gcIncorrect;
        QStringList pool;
        for (const QString &w : words)
            pool << prepareText(w, IgnoreSpaces);
        for (const auto &s : solutions) {
            if (!s)
                return gcIncorrect;
            qsizetype at = -1;
            for (qsizetype k = 0; k < pool.size() && at < 0; ++k)
                if (pool[k].compare(*s, cs) == 0)
                    at = k;
            if (at < 0)
                return gcIncorrect;
            pool.removeAt(at);
        }
        return gcCorrect;
    }
    const QString response = prepareText(Response, IgnoreSpaces);
    for (size_t i = 0; i < solutions.size(); ++i)
        if (solutions[i] && response.compare(*solutions[i], cs) == 0) {
            MatchedSolution = int(i);
            return gcCorrect;
        }
    return gcIncorrect;
}

// ---- correct-answer text ----

QString TQMXInputField::numberText(double value)
{
    TQMXProblemContext *ctx = context();
    const QString mask = Format.trimmed();
    if (!mask.isEmpty())
        return ctx ? ctx->FormatNumber(value, mask) : qmxGeneralText(value);
    if (std::fabs(value - std::round(value)) < 1e-6)
        return ctx ? ctx->FormatNumber(value, QStringLiteral("#")) : FormatFixed(value, 0);
    return qmxGeneralText(value);
}

QString TQMXInputField::reducedMarkup(TQMXExpr *node)
{
    if (!node)
        return {};
    if (auto *pair = dynamic_cast<TQMXExprOrderedPair *>(node))
        return QLatin1Char('(') + reducedMarkup(pair->left()) + QLatin1Char(',') + reducedMarkup(pair->right()) +
               QLatin1Char(')');
    QString out;
    while (auto *unary = dynamic_cast<TQMXExprUnary *>(node)) {
        if (unary->op() != TQMXUnaryOp::Minus)
            return out;
        out += QLatin1Char('-');
        node = unary->operand();
    }
    if (auto *literal = dynamic_cast<TQMXExprLiteral *>(node))
        return out + numberText(literal->Evaluate().toDouble());
    auto *binary = dynamic_cast<TQMXExprBinary *>(node);
    if (binary && binary->op() == TQMXBinaryOp::Divide && binary->left()->IsNumber() && binary->right()->IsNumber()) {
        const double num = binary->left()->Evaluate().toDouble();
        const double den = binary->right()->Evaluate().toDouble();
        const std::int64_t g = GCD(num, den);
        if (num * den < 0)
            out += QLatin1Char('-');
        const double n = std::fabs(num), d = std::fabs(den);
        if (g != 0) {
            const double dg = d / double(g);
            if (std::fabs(float(dg) - 1.0f) > 1e-6f)
                return out + QStringLiteral("@DIV{") + numberText(n / double(g)) + QLatin1Char(';') + numberText(dg) +
                       QLatin1Char('}');
            return out + numberText(n / double(g));
        }
        return out + numberText(Fp::div(n, d));
    }
    return out;
}

QString TQMXInputField::GetSolutionMarkup(int index)
{
    TQMXSolution *solution = GetSolution(index);
    if (!solution)
        return {};
    QString text = solution->Text;
    try {
        if (context())
            text = context()->ExpandReferences(text);
        if (Rule == arText)
            return UnquoteString(text);
        TQMXExpression expr(context());
        expr.SetText(text);
        expr.Parse();
        if (Rule == arReducedNum) {
            const QString reduced = reducedMarkup(expr.Tree());
            if (!reduced.isEmpty())
                return reduced;
        }
        return expr.GetMarkup();
    } catch (const std::exception &e) {
        const QString line = QStringLiteral("Error parsing: ") + text;
        // The markup is asked for at every paint: the log names it once.
        if (line != m_loggedSolutionError) {
            m_loggedSolutionError = line;
            log(line);
            log(QString::fromUtf8(e.what()));
        }
        return line;
    }
}

QString TQMXInputField::GetSolutionDisplayText(int index)
{
    if (!GetSolution(index))
        return {};
    const QString t = GetSolutionMarkup(index);
    if (Rule == arText)
        return t;
    // A solution that is a number as written keeps its writing, but a zero
    // is shown without a sign: "-~k" with k = 0 shows "0", "-~r" with r =
    // 0.000 shows "0.000".
    double value = 0;
    const bool number = context() && context()->TryParseNumber(t, value);
    const QString shown = number && value == 0 ? QString(t).remove(QLatin1Char('-')) : t;
    if (Rule != arNumeric || (number && Format.trimmed().isEmpty()))
        return shown;
    try {
        TQMXExpression expr(context());
        QString text = GetSolution(index)->Text;
        if (context())
            text = context()->ExpandReferences(text);
        expr.SetText(text);
        value = expr.Evaluate().toDouble();
        if (!Format.trimmed().isEmpty() && context())
            return context()->FormatNumber(value, Format.trimmed());
        return qmxGeneralText(value);
    } catch (const std::exception &e) {
        log(QStringLiteral("Error converting solution to formatted value:") + QString::fromUtf8(e.what()));
        return QStringLiteral("!!ERROR");
    }
}

QString TQMXInputField::GetCorrectAnswerText(int index)
{
    if (index >= 0)
        return GetSolutionDisplayText(index);
    if (!DisplayAnswer.trimmed().isEmpty())
        return context() ? context()->ExpandReferences(DisplayAnswer) : DisplayAnswer;
    // Without solutions there is no correct answer to show: an empty text.
    if (AllSolutions) {
        QStringList parts;
        for (int i = 0; i < GetSolutionCount(); ++i)
            parts << GetSolutionDisplayText(i);
        return parts.join(QLatin1Char(','));
    }
    return GetSolutionDisplayText(0);
}

// ---- feedback ----

bool TQMXInputField::ShowMatchingWrongMessage(TQMXControlInfo *, bool modal, int &modalResult)
{
    return m_key.ShowMatchingWrongMessage(modal, modalResult);
}

bool TQMXInputField::ShowFinalAnswerMessage()
{
    if (!Problem())
        return true;
    const QStringList lines{QStringLiteral("<text>Sorry, this is still not correct.  The correct answer is </text>"),
                            GetOutputMarkup(), QStringLiteral("<text br=\"0\">. Your answer was </text>"),
                            GetResponseMarkup(), QStringLiteral("<text br=\"0\">.</text>")};
    Problem()->ShowPopupMessage(lines.join(QLatin1Char('\n')), 0, true);
    return true;
}

// ---- properties ----

bool TQMXInputField::HasProperty(const QString &propName) const
{
    if (propName.isEmpty())
        return true;
    // "rule" answers the expression engine's question how "~field" compares.
    for (const char *p : {"response", "output", "correct", "incorrect", "rule"})
        if (sameName(propName, p))
            return true;
    return false;
}

TQMXValue TQMXInputField::GetPropValue(const QString &propName)
{
    CheckNotEvaluating();
    EvaluatingGuard guard(Evaluating);
    if (propName.isEmpty() || sameName(propName, "response"))
        return ResponseValue(false);
    if (sameName(propName, "output"))
        return GetCorrectAnswerText(-1);
    if (sameName(propName, "correct"))
        return Correct;
    if (sameName(propName, "incorrect"))
        return !Correct;
    if (sameName(propName, "input"))
        return GetResponseText();
    if (sameName(propName, "rule"))
        return AnswerRuleKeyword(Rule);
    return TQMXNamedObject::GetPropValue(propName);
}

QString TQMXInputField::GetPropText(const QString &propName)
{
    if (propName.isEmpty() || sameName(propName, "response"))
        return GetResponseText();
    return GetPropValue(propName).toString();
}

TQMXValue TQMXInputField::GetPropTextValue(const QString &propName)
{
    if (!(propName.isEmpty() || sameName(propName, "response")))
        return GetPropValue(propName);
    CheckNotEvaluating();
    EvaluatingGuard guard(Evaluating);
    return ResponseValue(true);
}

void TQMXInputField::CheckNotEvaluating()
{
    if (Evaluating) {
        Evaluating = false;
        throw QbException(QStringLiteral("Circular reference evalulating field <%1>").arg(Name()));
    }
}

TQMXValue TQMXInputField::ResponseValue(bool asText)
{
    if (!ResponseSaved)
        return Name() + QStringLiteral(".response");
    if (Rule == arText)
        return Response;
    TQMXExpression expr(context());
    expr.SetText(GetResponseText());
    return qmxToQVariant(asText ? expr.EvaluateText() : expr.Evaluate());
}

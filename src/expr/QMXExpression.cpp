#include "expr/QMXExpression.h"

#include "expr/QMXExprParser.h"
#include "expr/QMXParsedTrees.h"
#include "expr/QMXRealProgram.h"
#include "platform/fp/VectorState.h"
#include "platform/fp/Fp.h"
#include "utils/KXQuote.h"

#include <algorithm>
#include <cmath>
#include <vector>

TQMXExpression::TQMXExpression(IQMXExprContext *problem) : Problem(problem) {}
TQMXExpression::~TQMXExpression() = default;

std::unique_ptr<TQMXExpression> TQMXExpression::CreateExpanding(IQMXExprContext *problem)
{
    auto e = std::make_unique<TQMXExpression>(problem);
    e->ExpandReferences = true;
    e->EmptyAsZero = true;
    return e;
}

std::unique_ptr<TQMXExpression> TQMXExpression::CreateExpanding(IQMXExprContext *problem, const QString &text)
{
    auto e = CreateExpanding(problem);
    e->SetText(text);
    return e;
}

std::unique_ptr<TQMXExpression> TQMXExpression::CreateWithText(IQMXExprContext *problem, const QString &text)
{
    auto e = std::make_unique<TQMXExpression>(problem);
    e->SetText(text);
    return e;
}

void TQMXExpression::Assign(const TQMXExpression &source)
{
    if (&source == this)
        return;
    Problem = source.Problem;
    EmptyAsZero = source.EmptyAsZero;
    ExpandReferences = source.ExpandReferences;
    m_text = source.m_text;
    m_hasReferences = source.m_hasReferences;
    FreeTree();
}

void TQMXExpression::SetText(const QString &text)
{
    if (text == m_text)
        return;
    FreeTree();
    m_text = text;
    m_hasReferences = text.contains(QLatin1Char('~'));
}

bool TQMXExpression::IsEmpty() const
{
    for (QChar c : m_text)
        if (c.unicode() > u' ')
            return false;
    return true;
}

void TQMXExpression::SetOnGetObjectValue(QMXObjectValueHook hook)
{
    m_onGetObjectValue = std::move(hook);
    FreeTree();
}

void TQMXExpression::SetOnCheckObject(QMXCheckObjectHook hook)
{
    m_onCheckObject = std::move(hook);
    FreeTree();
}

void TQMXExpression::FreeTree()
{
    m_expandedText.clear();
    m_tree.reset();
    m_program.reset();
    m_programDecided = false;
    m_treeEvaluations = 0;
}

void TQMXExpression::parseTree()
{
    const int flags = (ParenthesizeValues ? 2 : 0) | (RawValues ? 4 : 0);
    QString expanded;
    const bool expand = ExpandReferences && Problem;
    if (expand) {
        expanded = Problem->ExpandReferencesEx(m_text, flags);
        if (m_tree && expanded.compare(m_expandedText, Qt::CaseInsensitive) != 0) {
            m_program.reset();
            m_tree.reset();
        }
    }
    if (m_tree)
        return;
    m_program.reset();
    m_programDecided = false;
    m_treeEvaluations = 0;
    if (EmptyAsZero && std::all_of(m_text.cbegin(), m_text.cend(), [](QChar c) { return c.isSpace(); })) {
        m_tree = std::make_unique<TQMXExprLiteral>(Variant(0));
        return;
    }
    m_expandedText = expand ? expanded : m_text;

    ErrorColumn = 0;
    ErrorLine = 0;
    // A text parsed before for the context, as written and without hooks,
    // gives the same tree again. A text of a shape the parser reads
    // directly is cheaper to parse again than to look up; the holder's
    // parser reads those shapes as a parser of the default options does.
    const bool shared = !expand && Problem && !FunctionPowers && !OnSymbolCreated && !OnGetSymbolValue &&
                        !m_onGetObjectValue && !m_onCheckObject;
    try {
        if ((m_tree = TQMXExprParser::ExecuteDirect(m_expandedText, Problem, RawValues)))
            return;
        if (shared && (m_tree = qmxFindParsedTree(Problem, m_text, RawValues)))
            return;
        TQMXExprParserX parser;
        parser.RawValues = RawValues;
        parser.FunctionPowers = FunctionPowers;
        parser.Problem = Problem;
        parser.OnSymbolCreated = OnSymbolCreated;
        parser.OnGetSymbolValue = OnGetSymbolValue;
        parser.OnGetObjectValue = m_onGetObjectValue;
        parser.OnCheckObject = m_onCheckObject;
        QString source = m_expandedText;
        TQMXExprParser::MarkAbsoluteBars(source);
        m_tree = parser.Execute(source);
        if (shared)
            qmxKeepParsedTree(Problem, m_text, RawValues, *m_tree);
    } catch (const EQMXParseError &e) {
        m_tree.reset();
        m_expandedText.clear();
        ErrorColumn = e.column;
        ErrorLine = e.line;
        throw EQMXExprError(QStringLiteral("Error in expression: %1\r\n%2 near column %3")
                                .arg(QuotedHead(m_text), e.message())
                                .arg(e.column - 1));
    } catch (...) {
        m_expandedText.clear();
        throw;
    }
}

// Evaluation runs with checked floating point, and every error it raises is
// reported in the holder's words. The caller has parsed the tree.
template <class F> auto TQMXExpression::guarded(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::bad_alloc &) {
        throw EQMXExprError(QStringLiteral("Error evaluating expression: %1\r\n%2").arg(QuotedHead(m_text), QStringLiteral("Out of memory")));
    } catch (const QbException &e) {
        throw EQMXExprError(QStringLiteral("Error evaluating expression: %1\r\n%2").arg(QuotedHead(m_text), e.message()));
    }
}

Variant TQMXExpression::evaluate()
{
    Parse();
    // Trees of plain numbers evaluated again take the real path; a tree
    // that once left it is not tried again until it is parsed anew. A
    // literal at the top answers its own value (a written number keeps its
    // text). The program checks its arithmetic itself, so only the tree
    // needs the strict scope.
    if (!m_programDecided && m_treeEvaluations >= 2) {
        m_programDecided = true;
        TQMXExpr *tree = m_tree.get();
        const double *symbol = SymbolReal;
        TQMXRealProgram::SymbolSlot slot;
        if (symbol)
            slot = [symbol](const TQMXExprSymbolicVar *) { return symbol; };
        if (!dynamic_cast<TQMXExprLiteral *>(tree) && !dynamic_cast<TQMXExprParen *>(tree))
            m_program = guarded([tree, &slot] { return TQMXRealProgram::Compile(tree, slot); });
    }
    if (m_program) {
        QMXReal real;
        switch (guarded([&] { return m_program->Run(real); })) {
        case TQMXRealProgram::Outcome::Done: return real.toVariant();
        case TQMXRealProgram::Outcome::Never: m_program.reset(); break;
        case TQMXRealProgram::Outcome::NotNow: break;
        }
    }
    if (m_treeEvaluations < 2)
        ++m_treeEvaluations;
    Fp::clearUpperVectorState();
    return guarded([this] {
        FpStrictScope strict;
        return m_tree->Evaluate();
    });
}

Variant TQMXExpression::EvaluateText()
{
    Parse();
    FpStrictScope strict;
    return guarded([this] { return m_tree->EvaluateText(); });
}

QString TQMXExpression::GetMarkup()
{
    Parse();
    FpStrictScope strict;
    return guarded([this] { return m_tree->ToText(false); });
}

bool qmxTakesOutsideValues(TQMXExpr *tree)
{
    // Deep trees (long chains, nested brackets) are walked without recursion.
    std::vector<TQMXExpr *> pending{tree};
    while (!pending.empty()) {
        TQMXExpr *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        switch (node->nodeKind()) {
        case TQMXNodeKind::Reference:
        case TQMXNodeKind::Object:
        case TQMXNodeKind::Math:
        case TQMXNodeKind::SimEq: return true;
        default: break;
        }
        for (int i = 0; TQMXExprPtr *slot = node->ChildSlot(i); ++i)
            pending.push_back(slot->get());
    }
    return false;
}

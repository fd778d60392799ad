// The expression holder: the object through which the rest of the system uses
// the expression language. It keeps one expression text and the problem it
// belongs to, parses on demand (and again when the text or, for an expanding
// holder, a referenced value changes), evaluates, writes the tree as
// equation markup, and turns every failure into one of two messages:
//   "Error in expression: <text>\r\n<parser message> near column <n>"
//   "Error evaluating expression: <text>\r\n<message>"
#pragma once

#include "expr/QMXExpr.h"
#include "expr/QMXExprExtNodes.h"

class TQMXRealProgram;
// Runs a compiled program the quick way (see QMXRealProgram.h): the value
// when the run answered, which is never a NaN; a NaN, having raised nothing
// and changed nothing, when the run must be made the ordinary way.
QMXReal qmxRunRealProgram(TQMXRealProgram &program);

// Whether a parsed tree takes a value from outside itself: a problem value
// ("~name"), an object ("@name.property"), the math server, or the answer
// check (SYMEQ, whose texts may name problem values). Such a tree
// has its value only once the problem's values are made (and only then may
// the math server be asked); any other tree has its value already.
bool qmxTakesOutsideValues(TQMXExpr *tree);

class TQMXExpression
{
public:
    // A problem holds one per constraint item: they reuse freed blocks.
    QB_SMALL_BLOCKS
    explicit TQMXExpression(IQMXExprContext *problem = nullptr);
    virtual ~TQMXExpression();
    TQMXExpression(const TQMXExpression &) = delete;
    TQMXExpression &operator=(const TQMXExpression &) = delete;

    // Expanding holder: references expanded before parsing, a blank text is 0.
    static std::unique_ptr<TQMXExpression> CreateExpanding(IQMXExprContext *problem);
    // The same, holding text (a setting's default).
    static std::unique_ptr<TQMXExpression> CreateExpanding(IQMXExprContext *problem, const QString &text);
    static std::unique_ptr<TQMXExpression> CreateWithText(IQMXExprContext *problem, const QString &text);

    // Copies problem, text and the two options; the tree parsed earlier is
    // dropped so the next use parses the new text.
    void Assign(const TQMXExpression &source);

    const QString &Text() const { return m_text; }
    // A different text (case-sensitive) drops the tree; an equal one keeps it.
    void SetText(const QString &text);
    bool IsEmpty() const;

    void SetOnGetObjectValue(QMXObjectValueHook hook);
    void SetOnCheckObject(QMXCheckObjectHook hook);

    // Makes sure a tree exists (for an expanding holder, one of the text as
    // expanded now); raises the parse error message. References are written
    // with "~": a text without one is its own expansion, so its tree stays.
    void Parse()
    {
        if (!m_tree || reexpands())
            parseTree();
    }
    TQMXExpr *Tree() const { return m_tree.get(); }
    const QString &ExpandedText() const { return m_expandedText; }
    void FreeTree();

    // The value. A tree compiled for the real path whose quick run answers
    // is answered here, inline; every other evaluation takes evaluate().
    Variant Evaluate()
    {
        QMXReal real;
        if (runQuick(real))
            return real.toVariant();
        return evaluate();
    }
    // Evaluate().toDouble(): the same value and the same errors, without
    // making a Variant when the tree runs on the real path. For callers that
    // want a number many times over (plots, charts, cursors).
    double EvaluateDouble()
    {
        QMXReal real;
        if (runQuick(real))
            return real.value;
        return evaluate().toDouble();
    }
    Variant EvaluateText();
    QString GetMarkup();

    IQMXExprContext *Problem = nullptr;
    bool EmptyAsZero = false;
    bool ExpandReferences = false;
    bool ParenthesizeValues = false;
    bool RawValues = false;
    bool FunctionPowers = false;
    int ErrorColumn = 0;
    int ErrorLine = 0;
    QMXSymbolCreatedHook OnSymbolCreated;
    QMXSymbolValueHook OnGetSymbolValue;
    // Where every symbol's value is, when OnGetSymbolValue answers it as
    // this real (a plot's variable): the real path then reads it in place.
    // Set before the first evaluation.
    const double *SymbolReal = nullptr;

private:
    bool reexpands() const { return ExpandReferences && Problem && m_hasReferences; }
    void parseTree();
    // The quick run of the compiled program, the one place it is made:
    // true with the value when it answered. It reads the values as they are
    // now; an expanding holder whose text holds references first expands
    // them again in evaluate().
    bool runQuick(QMXReal &real)
    {
        if (!m_program || reexpands())
            return false;
        real = qmxRunRealProgram(*m_program);
        return real.value == real.value; // not a NaN
    }
    // Evaluate's ordinary way, where the quick run answered nothing or was
    // not made: the program's ordinary run, which makes the quick run
    // possible again, or the tree.
    Variant evaluate();
    template <class F> auto guarded(F &&f) -> decltype(f());

    QString m_text;
    bool m_hasReferences = false; // m_text holds a "~"
    QString m_expandedText;
    TQMXExprPtr m_tree;
    // The tree compiled for the real fast path of evaluation, made at the
    // third evaluation of each tree (m_programDecided): a tree evaluated
    // once or twice, as a load's are (a limit is read for the range and
    // checked against the value), is not worth compiling. Null when the
    // tree is outside the path, or once it has left it, until it is parsed
    // anew.
    std::unique_ptr<TQMXRealProgram> m_program;
    bool m_programDecided = false;
    std::uint8_t m_treeEvaluations = 0; // counted up to the third
    QMXObjectValueHook m_onGetObjectValue;
    QMXCheckObjectHook m_onCheckObject;
};

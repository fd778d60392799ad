// The expression parser: recursive descent with one token of lookahead.
//
// Each production is one method and decides by the start sets of its
// alternatives, so the errors it reports (number, message, line and column of
// the lookahead token) are stable: authors and students see them, and the
// holders and answer checks wrap them in their own words. The first error
// ends the parse. Input is bounded: texts longer than 1 MB and nesting deeper
// than 500 levels are parse errors, never a stack overflow.
#pragma once

#include "expr/QMXExpr.h"
#include "expr/QMXExprFunction.h"
#include "expr/QMXExprParserScanner.h"
#include "expr/QMXExprExtNodes.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

// A syntax error: its number, the message of that number and the position of
// the token at which it was found (column as the scanner counts it).
class EQMXParseError : public EQMXExprError
{
public:
    EQMXParseError(int number, int line, int column, const QString &message)
        : EQMXExprError(message), number(number), line(line), column(column) {}
    int number;
    int line;
    int column;
};

struct QMXParseErrorInfo
{
    int number = 0;
    int line = 0;
    int column = 0;
    QString data;
};

class TQMXExprParser
{
public:
    TQMXExprParser() : TQMXExprParser(false) {}
    virtual ~TQMXExprParser() = default;

    IQMXExprContext *Problem = nullptr;
    bool SymbolicReferences = false;
    bool RawValues = false;
    bool FunctionPowers = false;
    bool EquationRelations = false;
    QMXSymbolCreatedHook OnSymbolCreated;
    QMXSymbolValueHook OnGetSymbolValue;
    QMXObjectValueHook OnGetObjectValue;
    QMXCheckObjectHook OnCheckObject;
    // Called with the first error before the parse stops with EQMXParseError.
    std::function<void(const QMXParseErrorInfo &)> OnError;

    // Parses the text (after `MarkAbsoluteBars`) into a tree the caller owns.
    // Raises EQMXParseError on a syntax error; errors of nodes and hooks pass through.
    TQMXExprPtr Execute(const QString &text);
    // The tree of a text of one of the shapes read without the scanner (a
    // whole number, a reference, or a reference and a whole number joined by
    // one operator) as Execute of a parser of the default options makes it
    // (references to objects, relations as comparisons), without making a
    // parser; null for any other text.
    static TQMXExprPtr ExecuteDirect(const QString &text, IQMXExprContext *problem, bool rawValues);

    // Replaces every closing absolute-value bar (outside quotes) by "?".
    static void MarkAbsoluteBars(QString &text);
    // Message of an error number.
    static QString ErrorText(int number);

    static constexpr int kMaxDepth = 500;
    // The deepest tree a text may make, a sum or product written out term
    // by term ("1+1+...") counting as one level wherever it stands: every
    // pass over a tree recurses once per level, and a build with
    // sanitizers has stack for about twice this many levels. Chains are
    // kept as binary nodes while the tree stays within this depth and are
    // made flat nodes where it would not.
    static constexpr int kMaxTreeDepth = 1000;
    static constexpr int kMaxTextLength = 1 << 20;
    static constexpr int kErrTrailingText = 200;
    static constexpr int kErrTooDeep = 201;
    static constexpr int kErrTooLong = 202;

protected:
    explicit TQMXExprParser(bool splitLetters) : m_splitLetters(splitLetters) {}

private:
    struct DepthGuard;
    using Ptr = TQMXExprPtr;

    // token handling
    void get();
    bool la(int kind) const { return m_la.kind == kind; }
    QString acceptedText() const;
    void expect(int kind);
    [[noreturn]] void synError(int number);

    // Depth of a subtree: of its nodes as built, and as counted against
    // the cap (a chain of one operator level is one level).
    struct TreeDepth
    {
        int real = 1;
        int counted = 1;
        // Raised to stand one level above `child`.
        void above(const TreeDepth &child)
        {
            real = std::max(real, child.real + 1);
            counted = std::max(counted, child.counted + 1);
        }
    };

    // nodes with tracked depth
    template <class T> Ptr track(std::unique_ptr<T> node, std::initializer_list<const TQMXExpr *> children);
    // Refuses a node counted too deep, flattens the chains under a node
    // built too deep, and records the node's depth.
    Ptr settle(Ptr node, TreeDepth depth);
    // The terms of a sum or product joined left to right as they are read:
    // a chain of binary nodes, made one flat node once it would be too deep.
    class ChainBuilder;
    Ptr mkBinary(TQMXBinaryOp op, Ptr l, Ptr r, bool functionPower = false, const QString &opText = QString());
    Ptr mkFunction(TQMXFunction f, std::vector<Ptr> args);

    // productions
    // Operands of the next level joined left to right by one logical operator.
    Ptr LogicalChain(int token, TQMXBinaryOp op, Ptr (TQMXExprParser::*operand)());
    Ptr OrExpr();
    Ptr AndExpr();
    Ptr NotExpr();
    Ptr RelExpr();
    Ptr Expression();
    Ptr ListExpr();
    Ptr SimpleExpr();
    Ptr Term();
    Ptr SignedFactor();
    // The operand after a sum's or a product's operator, read by `operand`.
    Ptr SignedOperand(Ptr (TQMXExprParser::*operand)());
    Ptr FactorPower();
    Ptr SupBraces();
    Ptr PostfixFactor();
    Ptr Factor();
    Ptr ParenExpression();
    Ptr AbsBars();
    Ptr FactorNoParen();
    Ptr RootBraces();
    Ptr AbsBraces();
    Ptr DivBraces();
    Ptr Literal();
    Ptr NumberLiteralVar();
    Ptr NumberLiteral();
    Ptr PlainNumber();
    Ptr FormattedNumber(int command);
    Ptr NumString();
    Ptr MixedNumber();
    Ptr VariableRef();
    Ptr SymbolicVariable();
    Ptr ObjectRef();
    Ptr FunctionExpr();
    Ptr ModelCall();
    Ptr ArgumentsCall(TQMXFunction f, bool expressionArgs);
    // "(" and `count` expressions between commas, and ")".
    std::vector<Ptr> FixedArguments(int count);
    // The arguments of a call after its "(", up to and with its ")", each
    // handed to `add`; answers one more than the deepest argument's depth.
    TreeDepth CallArguments(const std::function<void(Ptr)> &add);
    Ptr SymEqCall();
    Ptr ReduceCall();
    Ptr FunctionTrigExpr();
    Ptr FunctionLogExpr();
    Ptr FunctionOperand();
    QString StringToken();

    bool m_splitLetters;
    std::unique_ptr<TQMXExprParserScanner> m_scanner;
    QMXToken m_la;
    QMXToken m_tok;
    int m_depth = 0;
    // Depth of subtrees deeper than 1, so trees stay within the depth limit.
    std::unordered_map<const TQMXExpr *, TreeDepth> m_treeDepth;
    TreeDepth takeDepth(const TQMXExpr *child);
    // The side tables (depths here, flattened roots below) note nodes by
    // address. A subtree the parse drops goes through `drop`, which takes
    // the notes of all its nodes with it (the flattening takes the chain
    // nodes it replaces off the flattened roots itself: they are noted
    // nowhere else); both tables are emptied before and after every parse,
    // however it ends, so no note outlives its node.
    void drop(Ptr subtree);
    void forgetAll();
    // Roots of the subtrees made flat so far, which a later flattening does
    // not walk again: each node is flattened once.
    std::unordered_set<const TQMXExpr *> m_flatRoots;
};

// The parser every caller uses: its scanner reads letter words as one-letter symbols.
class TQMXExprParserX : public TQMXExprParser
{
public:
    TQMXExprParserX() : TQMXExprParser(true) {}
};

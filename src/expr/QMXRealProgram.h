// The real fast path of evaluation: a parsed tree of plain numbers (numbers,
// references, minus, the four operations, powers and the common
// one-argument functions) compiled once into a flat list of steps and run
// on doubles rather than Variants.
//
// A referenced value may also be a number with its text (a variable drawn
// from its list or within its limits holds one): every operation reads only
// its number, as a real, so the program reads it so too; a reference
// standing alone keeps its text, and is left to the tree.
//
// Each step repeats exactly what the Variant evaluation does for plain
// numbers (32-bit integers stay integers while the result fits, a real
// power of a positive base or to a whole exponent is the real pow, the
// functions take their real branch), in the same order, so the value and
// any floating-point error are the same. Where the Variant evaluation would
// leave the plain numbers (a complex power, an Int64, a text value) Run
// answers false before raising anything further, and the holder evaluates
// the tree the ordinary way; so does a run whose inputs are not all finite.
//
// At the first run, and whenever the kinds of the referenced values change,
// the steps are specialised for the kinds of their operands (a step with a
// real operand never takes the integer path); references to one value,
// equal constants and repeated steps share one register. A run checks for
// infinities and NaNs only where one could vanish and at the result, and
// is made again with every check when it meets one.
#pragma once

#include "expr/QMXExpr.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

class TQMXExprSymbolicVar;
class TQMXExprVariable;

class TQMXRealProgram
{
public:
    // Where a symbol's value is read at each run (the answer checker's trial
    // values); null for a symbol outside the caller's list.
    using SymbolSlot = std::function<const double *(const TQMXExprSymbolicVar *)>;

    // The tree's steps; null when some node is outside the real path. The
    // program refers to the tree's reference nodes: it lives no longer than
    // the tree. With `symbols`, symbols read their real value in place (as
    // their value hook answers it); without, a symbol is outside the path.
    static std::unique_ptr<TQMXRealProgram> Compile(TQMXExpr *tree, const SymbolSlot &symbols = {});

    enum class Outcome : std::uint8_t {
        Done,   // the value is in `out`
        NotNow, // a referenced value is not a plain number now: evaluate the tree this time
        Never,  // the tree leaves the plain numbers: evaluate the tree from now on
    };
    // The ordinary run, made where the quick run (qmxRunRealProgram)
    // answered nothing: binds the names again when they changed, reads
    // every input and plans the steps for their kinds, then runs the steps
    // with checked floating point (what the strict scope checks, whether or
    // not the caller holds one). Raises what the Variant evaluation raises
    // at the same point; answers NotNow or Never before raising anything.
    // A run that answers Done makes the quick run possible again.
    Outcome Run(QMXReal &out);

private:
    // The quick run; declared with the holder (QMXExpression.h).
    friend QMXReal qmxRunRealProgram(TQMXRealProgram &program);

    enum class Op : std::uint8_t { Negate, Add, Subtract, Multiply, Divide, Power, Abs, Sin, Cos, Tan, Exp, Log, Ln, Sqrt, End };
    // One operation on registers: dst = a op b (b unused by one-operand ops).
    struct Step
    {
        Op op;
        std::uint16_t dst, a, b;
    };
    // What a step does for the kinds of its operands now. A step with a real
    // operand never takes the integer path, and every input of a run is
    // finite (a run that reads an infinity or a NaN leaves it to the tree),
    // so only the result of a real step needs checking.
    // A code with "Acc" reads the operand named (A, B; one-operand steps
    // A) as the value the step just before made, which the run keeps at
    // hand rather than read back from its register: most formulas are a
    // chain of steps each on the last one's value.
    enum class Code : std::uint8_t {
        NegateReal, NegateRealAcc, Negate,
        AddReal, AddRealAccA, AddRealAccB, Add,
        SubtractReal, SubtractRealAccA, SubtractRealAccB, Subtract,
        MultiplyReal, MultiplyRealAccA, MultiplyRealAccB, Multiply,
        Divide, DivideAccA, DivideAccB,
        Power, PowerAccA, PowerAccB,
        // One pair a function, in the order of Op (Abs to Sqrt), so the
        // function's own code runs with no dispatch on the function.
        Abs, AbsAcc, Sin, SinAcc, Cos, CosAcc, Tan, TanAcc,
        Exp, ExpAcc, Log, LogAcc, Ln, LnAcc, Sqrt, SqrtAcc,
        End, EndAcc
    };
    static constexpr Code functionCode(Op op) { return Code(int(Code::Abs) + 2 * (int(op) - int(Op::Abs))); }
    static constexpr bool isFunction(Code code) { return code >= Code::Abs && code <= Code::SqrtAcc; }
    struct PlanStep
    {
        Code code;
        Op op;
        std::uint16_t dst, a, b;
    };
    struct Ref
    {
        TQMXExprVariable *node;
        std::uint16_t reg;
    };
    // One distinct value read at each run (two references to one variable
    // share a register) and the kind it had when the plan was made: a
    // 32-bit integer, a real, or a number with text (`withText`, the kind
    // of such values; none for the plain kinds).
    struct Load
    {
        const Variant *number;
        const VariantKind *withText;
        std::uint16_t reg;
        bool isInt;
    };
    struct Symbol
    {
        std::uint16_t reg;
        const double *value;
    };

    int compile(TQMXExpr *node, const SymbolSlot &symbols);
    int newRegister(QMXReal initial = {});
    bool bindRefs(quint64 generation);
    void makePlan();
    // How a run of the steps ends: Recheck asks for the run again with
    // every check; Slow, for the run again through Run.
    enum class Exit : std::uint8_t { Done, Never, Recheck, Slow };
    // kQuick: the run most runs are, in one call: the names as bound
    // before, the loads of the kinds the plan was made for, the symbols
    // finite and nothing met on the way; anything else answers Slow before
    // raising anything or changing what the next run sees.
    enum class Mode : std::uint8_t { Quick, Unchecked, Checked };
    // Quick answers the value itself, a NaN for Slow: a value it answers is
    // never one. The other modes answer how the run ended and leave the
    // value in its register.
    template <Mode kMode> using Answer = std::conditional_t<kMode == Mode::Quick, QMXReal, Exit>;
    template <Mode kMode> static constexpr Answer<kMode> exitAnswer(Exit exit)
    {
        if constexpr (kMode == Mode::Quick)
            return QMXReal{std::numeric_limits<double>::quiet_NaN(), false}; // every exit but Done is Slow
        else
            return exit;
    }
    template <Mode kMode> Answer<kMode> execute();
    // Quick's reading of the inputs: false when one is not of the kind the
    // plan was made for, or not finite.
    bool readQuickInputs();
    template <bool kChecked> [[gnu::always_inline]] static inline bool runFunction(Op op, double x, double &out);

    std::vector<Step> m_steps; // as compiled, ends with End
    std::vector<PlanStep> m_plan; // m_steps for the kinds the loads had, ends with End
    bool m_planned = false;
    std::vector<Ref> m_refs;
    // Numbers with text first, then reals, then 32-bit integers, so the
    // quick run reads each kind in a loop of its own.
    std::vector<Load> m_loads;
    std::uint16_t m_textLoads = 0, m_realLoads = 0;
    bool m_plainInputs = false; // loads of plain numbers, or symbols
    // Whether m_loads and the counts above follow the loads' kinds. Cleared
    // by a binding or a kind changed, and kept cleared by a run that stops
    // at a later load (not finite, or left to the tree), so the next run
    // that reads them all sorts them before the quick run reads by counts.
    bool m_loadsSorted = false;
    void sortLoads();
    std::vector<std::uint16_t> m_alias; // per register: the register read in its place
    std::vector<Symbol> m_symbols;
    // The registers, in the order compile makes them (constants, references,
    // symbols and results as the tree is walked).
    std::vector<double> m_values;
    std::vector<std::uint8_t> m_isInt; // whether the register holds a 32-bit integer
    std::vector<std::uint16_t> m_constants; // registers of distinct constants, while compiling
    int m_result = -1;
    bool m_bare = false; // no step: the result is a reference or a symbol as it stands
    std::uint16_t m_resultRead = 0; // the register read for m_result under the plan
    IQMXExprContext *m_context = nullptr;
    quint64 m_generation = 0; // the context's, when the references were bound
    // The process's latest name generation when a run last bound the names
    // and planned the steps (none yet, or a context without generations: a
    // value it never has). The quick run goes on while it is the latest.
    quint64 m_checkedAt = ~quint64(0);
};

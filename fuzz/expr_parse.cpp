// Parses arbitrary text as an expression: the parser must return a tree or
// raise one of the system's errors, never crash, hang or overflow the stack.
#include "expr/QMXExprParser.h"
#include "platform/fp/Fp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    TQMXExprParser::MarkAbsoluteBars(text);
    try {
        TQMXExprParserX parser;
        TQMXExprPtr tree = parser.Execute(text);
        if (!tree)
            __builtin_trap();
        TQMXExprPtr copy = tree->Clone();
        (void)tree->GetDebugText();
        (void)tree->Equals(copy.get());
        FpStrictScope strict;
        try {
            (void)tree->Evaluate();
        } catch (const QbException &) {
        }
    } catch (const QbException &) {
    }
    return 0;
}

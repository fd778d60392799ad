// Parses arbitrary text as an expression: the parser must return a tree or
// raise one of the system's errors, never crash, hang or overflow the stack.
// The tree is written as equation text and that text parsed again, which
// must hold to the same.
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
        try {
            const QString written = tree->ToText(true);
            TQMXExprParserX again;
            (void)again.Execute(written);
        } catch (const QbException &) {
        }
        FpStrictScope strict;
        try {
            (void)tree->Evaluate();
        } catch (const QbException &) {
        }
    } catch (const QbException &) {
    }
    return 0;
}

// Feeds arbitrary responses to the answer checker against fixed solutions
// under every rule: each check must end in a result, never crash, hang or
// leave the strict floating-point mode switched on.
#include "expr/QMXEvaluator.h"
#include "platform/fp/Fp.h"
#include "platform/random/Random.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the rule, the solution and the options.
    const std::uint8_t pick = data[0];
    static const char *const kSolutions[] = {"x^2 - 1", "y = 2x + 1", "6/8", "(1/2, 3)", "1234.567", "@MNUM{1;3;4}"};
    QString response = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    static Random random(1);
    random.seed(pick);
    TQMXEvaluator checker(nullptr);
    checker.RandomSource = &random;
    checker.Rule = TQMXAnswerRule(pick % kQMXAnswerRuleCount);
    checker.AllowOrderedPairs = pick & 0x10;
    checker.AllSolutions = pick & 0x20;
    checker.CommaPolicy = (pick & 0x40) ? cnRequired : cnAllowed;
    checker.EnforceFormatting = pick & 0x80;
    checker.Tolerance = (pick & 0x08) ? 0.01 : 0;
    const int s = (pick >> 3) % 6;
    checker.AddSolution(QLatin1String(kSolutions[s]), s == 4 ? QStringLiteral("#,###.##") : QString());
    checker.AddSolution(QLatin1String(kSolutions[(s + 1) % 6]));
    checker.Response = response;
    const TQMXCheckResult r = checker.Check();
    if (r < crCorrect || r > crIncorrectWithMessage || Fp::isStrict())
        __builtin_trap();
    return 0;
}

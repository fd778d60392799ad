// Registration of the scripts, fractions and roots.
#include "equation/KXEqDivide.h"
#include "equation/KXEqSqrt.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqScripts.h"

// The two numbers are the fewest and most arguments ReadArgs accepts.
void RegisterEqCompositeKinds(TKXEqRegistry &r)
{
    r.Register({QStringLiteral("SUP"), QStringLiteral("TKXEqSuperScript"), 1, 1,
                [] { return std::make_unique<TKXEqSuperScript>(); }});
    r.Register({QStringLiteral("SUB"), QStringLiteral("TKXEqSubScript"), 1, 1,
                [] { return std::make_unique<TKXEqSubScript>(); }});
    r.Register({QStringLiteral("SUPSUB"), QStringLiteral("TKXEqSupSub"), 3, 3,
                [] { return std::make_unique<TKXEqSupSub>(); }});
    // DIV and DIVSM share one class and class name; only the flag passed by the factory tells them
    // apart, and GetCommandName turns it back into the command.
    r.Register({QStringLiteral("DIV"), QStringLiteral("TKXEqDivide"), 2, 2,
                [] { return std::make_unique<TKXEqDivide>(false); }});
    r.Register({QStringLiteral("DIVSM"), QStringLiteral("TKXEqDivide"), 2, 2,
                [] { return std::make_unique<TKXEqDivide>(true); }});
    // The second argument is optional, which allows both "@RT{x}" and "@RT{x;n}".
    r.Register({QStringLiteral("RT"), QStringLiteral("TKXEqSqrt"), 1, 2, [] { return std::make_unique<TKXEqSqrt>(); }});
}

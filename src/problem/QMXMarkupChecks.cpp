#include "problem/QMXMarkupChecks.h"

#include "equation/KXEqParser.h"
#include "equation/KXEqRegistry.h"
#include "problem/QMXKindFormat.h"

QStringList UnknownEquationCommands(const QString &equation)
{
    QStringList said;
    if (!equation.contains(u'@'))
        return said;
    const QStringList unknown = TKXEqParser::UnknownCommands(equation);
    if (unknown.isEmpty())
        return said;
    const QStringList commands = TKXEqParser::CommandSet(TKXEqRegistry::Instance()).values();
    for (const QString &word : unknown) {
        const QString near = NearestName(word, commands);
        said << QStringLiteral("uses @%1, which is no command of the equation markup%2")
                    .arg(word, near.isEmpty() ? QString() : QStringLiteral(" (did you mean @%1?)").arg(near));
    }
    return said;
}

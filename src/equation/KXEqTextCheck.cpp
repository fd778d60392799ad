#include "equation/KXEqTextCheck.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqParser.h"
#include "equation/KXEqRegistry.h"

namespace {

// The "@" at or before `offset` that begins the command read last.
qsizetype commandBefore(const QString &text, qsizetype offset)
{
    for (qsizetype at = text.lastIndexOf(u'@', std::min(offset, text.size() - 1)); at >= 0;
         at = at > 0 ? text.lastIndexOf(u'@', at - 1) : -1)
        if (!TKXEqParser::IsEscapedAt(text, at))
            return at;
    return -1;
}

} // namespace

TKXEqTextFault CheckEqText(const QString &text, qsizetype listed)
{
    TKXEqTextFault fault;
    fault.unknown = TKXEqParser::UnknownCommands(text, listed, &fault.unknownCount);
    if (fault.unknownCount > 0 || text.size() > TKXEqDocument::kMaxParsedLength)
        return fault;
    TKXEqDocument scratch;
    scratch.SetInterpretFunctions(true);
    try {
        ReadEqText(scratch, text);
    } catch (const EKXEqParseError &e) {
        // Reading stopped after a command whose word goes on past it: the
        // author wrote a longer word than the command ("@SUMM").
        const qsizetype at = e.Offset() >= 0 ? commandBefore(text, e.Offset()) : -1;
        const QString word = at >= 0 ? TKXEqParser::CommandWordAt(text, at) : QString();
        if (!word.isEmpty() && !TKXEqParser::IsCommand(word)) {
            if (listed > 0)
                fault.unknown << word;
            fault.unknownCount = 1;
            return fault;
        }
        fault.message = e.message();
        fault.column = e.Column() - 1;
    } catch (const std::exception &) {
        // A value the reader refuses ("@CNUM{~x}": no number until the
        // display replaces the reference) is left to the display.
    }
    return fault;
}

/*
 * Turns the result of the equation text check into a clause an author can read, and into a load
 * warning. WarnEquationText drops texts it has already seen, EquationTextFault tests the length,
 * and EquationMarkupFault runs the check and words its result. An empty clause means no fault and
 * stops the chain without a warning.
 */
#include "problem/QMXMarkupChecks.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqParser.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqTextCheck.h"
#include "problem/QMXKindFormat.h"
#include "problem/QMXNamedObject.h"
#include "utils/KXQuote.h"

namespace {

// "@word", with the command it likely meant when one is near.
QString namedWord(const QString &word, const QStringList &commands)
{
    const QString near = NearestName(word, commands);
    return QLatin1Char('@') + word + (near.isEmpty() ? QString() : QStringLiteral(" (did you mean @%1?)").arg(near));
}

// The words one after another: "a, b and c", "a, b and 3 more".
QString joinedWords(const QStringList &words, qsizetype total)
{
    // The caller passes the full count beside a list that may be shorter: three words with a total
    // of 6 give "a, b, c and 3 more", with a total of 3 "a, b and c".
    const qsizetype more = total - words.size();
    QString text;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += i + 1 == words.size() && more == 0 ? QStringLiteral(" and ") : QStringLiteral(", ");
        text += words[i];
    }
    if (more > 0)
        text += QStringLiteral(" and %1 more").arg(more);
    return text;
}

} // namespace

QString ListedEquationWords(const TKXEqTextFault &fault)
{
    QStringList words;
    for (const QString &word : fault.unknown)
        words << QLatin1Char('@') + word;
    return joinedWords(words, fault.unknownCount);
}

QString EquationMarkupFault(const QString &equation)
{
    const TKXEqTextFault fault = CheckEqText(equation, kNamedEquationWords);
    if (fault.IsEmpty())
        return {};
    // Without unknown words the fault is one of reading; a column of 0 or less is left out of the
    // message.
    if (fault.unknownCount == 0)
        return fault.column > 0 ? QStringLiteral("cannot be read: %1 near column %2").arg(fault.message).arg(fault.column)
                                : QStringLiteral("cannot be read: %1").arg(fault.message);
    // The command set is built only here, so texts that read well do not pay for it.
    const QStringList commands = TKXEqParser::CommandSet(TKXEqRegistry::Instance()).values();
    if (fault.unknownCount == 1) {
        const QString near = NearestName(fault.unknown.value(0), commands);
        return QStringLiteral("uses @%1, which is no command of the equation markup%2")
            .arg(fault.unknown.value(0), near.isEmpty() ? QString() : QStringLiteral(" (did you mean @%1?)").arg(near));
    }
    QStringList words;
    for (const QString &word : fault.unknown)
        words << namedWord(word, commands);
    return QStringLiteral("uses %1, which are no commands of the equation markup")
        .arg(joinedWords(words, fault.unknownCount));
}

QString EquationTextFault(const QString &equation)
{
    // The length is tested before the check, so an overlong text is never run through it; a text
    // of exactly the limit still passes.
    if (equation.size() > TKXEqDocument::kMaxParsedLength)
        return QStringLiteral("has %1 characters, more than the %2 an equation may have")
            .arg(equation.size())
            .arg(TKXEqDocument::kMaxParsedLength);
    return EquationMarkupFault(equation);
}

void WarnEquationText(TQMXNamedObject &object, const QString &head, const char *said, const QString &text,
                      const char *shown, QSet<QString> &seen)
{
    if (seen.contains(text))
        return;
    // Recorded before the check, so a readable text is not checked twice either. The untrimmed
    // text is the key.
    seen.insert(text);
    const QString why = EquationTextFault(text);
    if (why.isEmpty())
        return;
    const QString quoted = QString::fromUtf8(said).arg(QuotedHead(text.trimmed()));
    // The arg call binds before the plus, so percent signs in head stay as written. The three
    // strings are filled in one pass, so a "%2" in the author's text is not replaced.
    object.Warn(head + QStringLiteral("%1 %2; it shows as %3.").arg(quoted, why, QLatin1String(shown)));
}

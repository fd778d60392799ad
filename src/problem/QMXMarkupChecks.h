// Checks of the equation markup an author writes (a formula's equation, a
// symbol run of the text), made at load so that a misspelt command is named
// before the student meets "!!ERROR".
#pragma once

#include <QSet>
#include <QString>

class TQMXNamedObject;
struct TKXEqTextFault;

// How many unknown words one message names; the rest are counted.
inline constexpr qsizetype kNamedEquationWords = 5;

// What the load says of an equation text the equation reader cannot read
// (it shows as "!!ERROR"), in one clause, or an empty text when it reads:
// "uses @FOO, which is no command of the equation markup (did you mean
// @DIV?)", "uses @A, @B, ... and 12 more, which are no commands of the
// equation markup", or "cannot be read: ";" expected near column 7". Its
// length and cost do not grow with the number of words the text misspells.
QString EquationMarkupFault(const QString &equation);

// As EquationMarkupFault, and first of a text longer than the equation
// reader takes: "has 120000 characters, more than the 100000 an equation
// may have".
QString EquationTextFault(const QString &equation);

// The unknown words of a fault as a message lists them: "@DVI, @FOO and 3
// more".
QString ListedEquationWords(const TKXEqTextFault &fault);

// Names, through the object and once a text (`seen`), an equation text of
// the problem that the equation reader cannot read: a warning "<head><said>
// <why>; it shows as <shown>.", where `head` names the object ("Fill-in
// <f>: "), `said` the text, with "%1" for its quoted head ("the choice
// \"%1\""), and `why` is EquationTextFault's.
void WarnEquationText(TQMXNamedObject &object, const QString &head, const char *said, const QString &text,
                      const char *shown, QSet<QString> &seen);

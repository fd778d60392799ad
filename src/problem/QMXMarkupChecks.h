// Checks of the equation markup an author writes (a formula's equation, a
// symbol run of the text), made at load so that a misspelt command is named
// before the student meets "!!ERROR".
#pragma once

#include <QStringList>

// What the load says of each command after "@" in an equation text that the
// equation markup lacks, once a command: "uses @FOO, which is no command of
// the equation markup (did you mean @DIV?)".
QStringList UnknownEquationCommands(const QString &equation);

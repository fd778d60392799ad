// How each command of the equation markup is written and what it makes, for
// the authoring reference. The commands themselves live in the registry
// (KXEqRegistry.h) and in the reader's own number forms (KXEqParser.h).
#pragma once

#include <QString>

// The command as written with its arguments ("@DIV{a;b}"), for a command
// name in any case; "@NAME{...}" when the table lacks it.
QString EqCommandForm(const QString &command);
// What it makes ("a fraction"); empty when the table lacks the command.
QString EqCommandMeaning(const QString &command);

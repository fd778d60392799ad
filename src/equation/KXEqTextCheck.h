// Why an equation text cannot be read, worked out for the author when a
// problem loads: a text the reader stops on shows as "!!ERROR", and the
// author should hear which command caused it rather than meet the mark.
#pragma once

#include <QString>
#include <QStringList>

struct TKXEqTextFault
{
    // The words after "@" that name no command, each once (without regard to
    // case), in order of first use: a word the scanner reads as no command
    // ("FOO" of "@FOO{1}"), or, at the place the reading stopped, a word that
    // only begins with a command ("SUMM" of "@SUMM{1}", read as @SUM and
    // "M"). At most the number asked for are listed; `unknownCount` counts
    // them all.
    QStringList unknown;
    qsizetype unknownCount = 0;
    // Otherwise the reader's syntax error, and the column (as the document's
    // error gives it) of the place it stopped.
    QString message;
    int column = 0;

    bool IsEmpty() const { return unknownCount == 0 && message.isEmpty(); }
};

// Checks a text as a document shows it. The words the scanner cannot read
// are found by one pass over the text; only a text without any is read into
// a scratch document. The cost is linear in the text, whatever it holds.
//
// Only the syntax is checked: a text with references ("~name") is shown once
// they are replaced, so a value the reader refuses ("@CNUM{~x}" is no number
// yet) is left to the display, which names it when it shows.
TKXEqTextFault CheckEqText(const QString &text, qsizetype listed);

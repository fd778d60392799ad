// What one cell of an accounting grid shows: the text, and for a number the
// parts drawn apart from it (the currency sign at the cell's left edge, the
// room kept for ")" at its right edge, so that positive numbers line up with
// negatives in parentheses).
//
// Which text depends on the grid: the main grid shows the student's entries
// until the table is locked, then the right ones and, in place of wrong
// ones, the correct values; the "output" copy shows the correct answers; the
// "response" copy the student's, with "nothing" for a blank entry. A grouped
// cell shows the defined answer of the member it was paired with.
//
// Working the text out never changes the cell; a failed evaluation gives
// "!!ERROR" and the failure's message as Error.
#pragma once

#include <QString>

class TQMXAccountingCell;

// Which grid the cell is shown on.
struct TQMXAccountingGridKind {
    bool Output = false;
    bool Response = false;
    bool IsCopy() const { return Output || Response; }
};

struct TQMXAccountingShownCell {
    QString Text;           // with the cell's hyphens as typed; the grid draws them as en dashes
    bool Currency = false;  // the problem's currency sign goes at the left edge
    bool ReserveParen = false;
    bool HasValue = false;  // Text is a formatted number
    double Value = 0;
    QString Error;          // the message of a failed evaluation

    static TQMXAccountingShownCell Of(TQMXAccountingCell &cell, TQMXAccountingGridKind kind);
    // The sign of the problem's currency: "$", "£", "€" or "¥".
    static QChar CurrencySign(int currency);
    // Every hyphen as the en dash that the grid shows in its place, and back.
    static QString ToDashes(QString text);
    static QString FromDashes(QString text);
};

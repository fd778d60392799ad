// Style enumerations of figure elements with the words under which the
// "figure" XML stores them, and the keyword tables of the VKL figure text
// (colours, fills, line styles, arc angles).
#pragma once

#include "problem/AttrParsers.h"

#include <QString>
#include <QStringList>

enum TElementFillStyle { fUnfilled, fSolid };
enum TLineStyle { lnSolid, lnDashed, lnDotted };
enum TLineArrowStyle { arNone, arTail, arHead, arBoth };

// XML words in member order.
const QStringList &FillStyleWords();
const QStringList &LineStyleWords();
const QStringList &ArrowStyleWords();


// ---- VKL keywords (compared without regard to case) ----
// A colour word as content colour (0x00BBGGRR); an unknown word is white.
QMXColor VKLColor(const QString &word);
// "FUNFILLED" / "FSOLID"; any other word gives fSolid and sets `unsupported`.
TElementFillStyle VKLFill(const QString &word, bool &unsupported);
// VKLFill that shows the unsupported-fill warning (through the ui
// service) for a word outside the table.
TElementFillStyle VKLFillWithWarning(const QString &word);
// "NOLINE", "SOLID", "DASHED", "DOTTED"; raises for any other word.
TLineStyle VKLLineStyle(const QString &word);
// "0", "90", "180", "270", "360" (as 0); raises for any other word.
int VKLArcAngle(const QString &word);

// Small shared routines of the equation engine: character classes of typed
// characters, the operator characters, text extents and the escaping of
// equation text.
#pragma once

#include "platform/graphics/FontValue.h"
#include "platform/graphics/TextMetrics.h"

#include <QSize>
#include <QString>
#include <QStringList>

// ( ) [ ] { }
bool IsEqBracketChar(QChar c);
// $ , . digits, A-Z, a-z, ~, and the euro, pound and yen signs.
bool IsEqTextChar(QChar c);
// The eight operator characters: + 2, - 3, * 4, / 5, = 6, ^ 7, < 8, > 9.
bool FindEqOpChar(QChar c, int &code);

// The one-character text of `c`, made once per character and kept: glyph
// nodes measure and draw their character at every layout and paint, and a
// new one-character QString is a heap block each time. The null character
// gives the empty text.
const QString &EqCharText(QChar c);

QSize EqTextExtent(const FontValue &font, const QString &text);
QSize EqTextExtentW(const FontValue &font, const QString &text);
int EqEmWidth(const FontValue &font);
inline int EqFontHeight(const TextMetric &tm) { return tm.ascent + tm.descent; }

// The text with a backslash before each character the equation text
// language reads as syntax: & @ \ ^ { } ; _
QString EscapeEqText(const QString &text);

// The 30 default function words, in their fixed order.
void AddDefaultEqFunctions(QStringList &list);

// Shapes of expression text the parser reads straight into their trees,
// without its scanner: a whole number, a reference or a reference and a
// whole number joined by one operator, each written alone.
#pragma once

#include <QString>

// True when the parser reads the text that way. Its tree is then cheaper
// to make again than to look up and copy.
bool qmxParsesDirectly(const QString &text);

// Trees parsed from expression texts, kept per context so that holders of
// one text (the "2" of a hundred inclusion lists) parse it about once: from
// the third holder on, each gets a copy of the tree. A context takes part by asking for it
// (KeepParsedTrees) and leaves when it goes; it forgets its trees whenever
// what they were parsed against changes (a new document).
//
// Only trees that copy exactly are kept (plain numbers, references, text,
// the operators and functions without the marks a copy drops), and only
// for holders that parse the text as written, without hooks.
#pragma once

#include "expr/QMXExpr.h"

class IQMXExprContext;

void qmxKeepParsedTrees(const IQMXExprContext *context);
void qmxLeaveParsedTrees(const IQMXExprContext *context);
void qmxForgetParsedTrees(const IQMXExprContext *context);

// Texts the parser reads directly (TQMXExprParser::ExecuteDirect) are
// cheaper to parse again than to look up: callers leave them out of both
// calls below.

// A copy of the tree parsed from text for the context, or null.
TQMXExprPtr qmxFindParsedTree(const IQMXExprContext *context, const QString &text, bool raw);
// Notes that text was parsed to tree; keeps a copy of the tree when the
// text was parsed before, the context takes part and the tree copies exactly.
void qmxKeepParsedTree(const IQMXExprContext *context, const QString &text, bool raw, const TQMXExpr &tree);

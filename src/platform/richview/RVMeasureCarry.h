// Measures handed on across edits. A text item's measure (its line-breaking
// segments, RVItem.h) is the layout's cache, checked against the item's
// text before each use; an edit that makes texts of others (Enter splits
// one, a join puts two together, an undo puts back what it took out) has
// the new texts take the measures of those they were made of, so that the
// layout breaks them again only around what changed. These functions are
// the only writers of a measure besides the layout itself.
#pragma once

#include "platform/richview/RVItem.h"

#include <memory>
#include <vector>

namespace rv {

// `to` takes the measure of `from` (a text cut from it, or made of it).
void carryMeasure(TextItem &to, const TextItem &from);
// Cuts the text of `left` at character at: `left` keeps what comes before,
// `right` takes what comes after, and the measure of the whole text.
void cutText(TextItem &left, TextItem &right, int at);
// `to`, about to hold `joined` (the texts of a and then b), takes their
// measures side by side where each measures its own text and both one
// font; answers whether it did (else `to` keeps its measure). `to` may be a.
bool carryJoinedMeasure(TextItem &to, const TextItem &a, const TextItem &b, const QString &joined);
// The texts an undo or redo puts back (`made`, in order) take the
// measures of the texts it takes out (`gone`, in order): of the same text,
// else of two side by side whose texts joined are its text, else of the
// one of its style it shares most with at its start and end. A text is
// matched with those near its place in order (from the start and from the
// end of the stretch), so the cost is that of the texts.
void carryMeasures(const std::vector<TextItem *> &made, const std::vector<std::unique_ptr<Item>> &gone);

} // namespace rv

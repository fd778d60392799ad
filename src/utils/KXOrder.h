// Display orders of shuffled items (the choices of a multiple choice, the
// items of a fill-in list, the rows of a matching table): an order lists,
// for each display position, the index of the item shown there.
//
// Shuffle draws an order in which fixed items keep their own position; the
// others are dealt from a pool in document order by the injected random
// source, so a seeded source gives the same order every time.
// A saved order (review data) is text such as "2,0,1"; it is used only when
// it is a permutation of the item indices. RestoreOrder drops any other
// text with a "[Warning] " line and draws a new order, so a damaged or
// hostile saved order never becomes an index.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Random;

namespace KXOrder {

using Order = std::vector<int>;

// fixed[i]: item i keeps position i. The others fill the remaining
// positions, first to last, each drawn uniformly from the items still in
// the pool.
Order Shuffle(const std::vector<bool> &fixed, Random &random);
// Shuffle with no fixed item.
Order Shuffle(int count, Random &random);

// Whether the order holds every index 0..count-1 exactly once.
bool IsPermutation(const Order &order, int count);

// "2,0,1" (blanks around the numbers allowed); nullopt unless the text is a
// comma list of decimal integers that is a permutation of 0..count-1.
std::optional<Order> Parse(const QString &text, int count);
// The order as decimal integers joined by ",".
QString ToText(const Order &order);

// The saved order when Parse accepts it. An empty text means nothing was
// saved: a new order is drawn without a word. Any other text is reported
// through `warn` as "[Warning] " + a line naming the text and `owner`, and
// a new order is drawn.
Order RestoreOrder(const QString &saved, const std::vector<bool> &fixed, Random &random,
                   const std::function<void(const QString &)> &warn, const QString &owner = QString());

} // namespace KXOrder

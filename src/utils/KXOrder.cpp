/*
 * Draws, checks, reads and writes display orders. RestoreOrder ties the steps together: Parse
 * turns saved text into numbers, IsPermutation decides whether they may be used, and a refusal
 * leads to a fresh Shuffle. ToText writes the form that Parse reads. No state is kept here; only a
 * fresh draw advances the caller's Random.
 */
#include "utils/KXOrder.h"

#include "platform/random/Random.h"

#include <QStringList>

namespace KXOrder {

Order Shuffle(const std::vector<bool> &fixed, Random &random)
{
    const int count = int(fixed.size());
    Order order(size_t(count), -1);
    std::vector<int> pool;
    for (int i = 0; i < count; ++i) {
        if (fixed[size_t(i)])
            order[size_t(i)] = i;
        else
            pool.push_back(i);
    }
    for (int position = 0; position < count; ++position) {
        if (order[size_t(position)] >= 0)
            continue;
        // The pool holds as many items as there are open positions, so it is not empty here. With
        // fixed {false, true, false} the order starts as {-1, 1, -1} and the pool as {0, 2}; picks
        // of 1 and then 0 give {2, 1, 0}.
        const int pick = random.nextInt(int(pool.size()));
        order[size_t(position)] = pool[size_t(pick)];
        pool.erase(pool.begin() + pick);
    }
    return order;
}

Order Shuffle(int count, Random &random) { return Shuffle(std::vector<bool>(size_t(std::max(count, 0)), false), random); }

bool IsPermutation(const Order &order, int count)
{
    if (count < 0 || order.size() != size_t(count))
        return false;
    std::vector<bool> seen(size_t(count), false);
    for (int index : order) {
        // The range tests must come before the lookup in seen. With the size already equal to
        // count, no repeats means no gaps.
        if (index < 0 || index >= count || seen[size_t(index)])
            return false;
        seen[size_t(index)] = true;
    }
    return true;
}

std::optional<Order> Parse(const QString &text, int count)
{
    // More entries than items can never be a permutation; stop before
    // splitting a long text.
    if (count < 0 || text.size() > (count + 1) * 12)
        return std::nullopt;
    Order order;
    // Splitting an empty text would give one empty part, which is no number; skipped, it yields
    // the order of zero items.
    if (!text.trimmed().isEmpty()) {
        for (const QString &part : text.split(QLatin1Char(','))) {
            bool ok = false;
            const int value = part.trimmed().toInt(&ok); // QString::toInt reads the C locale only
            if (!ok)
                return std::nullopt;
            order.push_back(value);
        }
    }
    if (!IsPermutation(order, count))
        return std::nullopt;
    return order;
}

QString ToText(const Order &order)
{
    QStringList parts;
    for (int index : order)
        parts << QString::number(index);
    return parts.join(QLatin1Char(','));
}

Order RestoreOrder(const QString &saved, const std::vector<bool> &fixed, Random &random,
                   const std::function<void(const QString &)> &warn, const QString &owner)
{
    if (saved.isEmpty())
        return Shuffle(fixed, random);
    if (std::optional<Order> order = Parse(saved, int(fixed.size())))
        return *order;
    if (warn) {
        const QString shown = saved.size() > 60 ? saved.left(60) + QStringLiteral("...") : saved;
        // The three-argument arg() fills all places in one pass, so a "%2" inside the saved text
        // is not replaced.
        warn(QStringLiteral("[Warning] The saved order \"%1\"%2 is not an order of %3 items; a new order is drawn.")
                 .arg(shown, owner.isEmpty() ? QString() : QStringLiteral(" of <%1>").arg(owner),
                      QString::number(fixed.size())));
    }
    return Shuffle(fixed, random);
}

} // namespace KXOrder

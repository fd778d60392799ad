#include "platform/richview/RVMeasureCarry.h"

#include <QHash>
#include <algorithm>

namespace rv {

namespace {

// A measure of the text: the text it measured shares the item's, or has its characters.
bool measures(const TextMeasure &m, const QString &text)
{
    return (m.text.constData() == text.constData() && m.text.size() == text.size()) || m.text == text;
}

// Texts on the two sides of an undo step keep their order around what the
// step changed: each is matched with those this far from its place.
constexpr std::ptrdiff_t kNearby = 4;

// Characters two texts share at their start and end.
qsizetype shared(QStringView is, QStringView was)
{
    const qsizetype most = std::min(is.size(), was.size());
    const qsizetype head = std::mismatch(is.begin(), is.begin() + most, was.begin()).first - is.begin();
    const qsizetype tail = std::mismatch(is.rbegin(), is.rbegin() + (most - head), was.rbegin()).first - is.rbegin();
    return head + tail;
}

} // namespace

void carryMeasure(TextItem &to, const TextItem &from)
{
    if (&to != &from)
        to.measure = from.measure;
}

void cutText(TextItem &left, TextItem &right, int at)
{
    const QString whole = left.text;
    right.setText(whole);
    carryMeasure(right, left);
    right.changeText(whole.mid(at), 0, int(whole.size()) - at);
    left.changeText(whole.left(at), at, 0);
}

bool carryJoinedMeasure(TextItem &to, const TextItem &a, const TextItem &b, const QString &joined)
{
    const TextMeasure &m = a.measure, &n = b.measure;
    // Otherwise the layout measures the joined text from what `to` holds.
    if (m.fontKey.isEmpty() || m.fontKey != n.fontKey || m.joinedAt >= 0 || n.joinedAt >= 0 || !measures(m, a.text) ||
        !measures(n, b.text) || &to == &b)
        return false;
    const int shift = int(a.text.size());
    const bool dictionary = m.dictionaryBreaks || n.dictionaryBreaks;
    carryMeasure(to, a);
    TextMeasure &j = to.measure;
    // b's segments go after a's, which then start where they say.
    j.shiftFromSegment(j.segments.size());
    j.segments.reserve(j.segments.size() + n.segments.size());
    for (size_t k = 0; k < n.segments.size(); ++k) {
        TextMeasure::Segment seg = n.segments[k];
        seg.at = n.start(k) + shift;
        j.segments.push_back(seg);
    }
    j.shiftFrom = j.segments.size();
    j.shift = 0;
    j.text = joined;
    j.joinedAt = shift;
    j.dictionaryBreaks = dictionary;
    return true;
}

void carryMeasures(const std::vector<TextItem *> &made, const std::vector<std::unique_ptr<Item>> &gone)
{
    const auto goneCount = std::ptrdiff_t(gone.size());
    const auto textOf = [&](std::ptrdiff_t g) -> const TextItem * {
        return g >= 0 && g < goneCount ? dynamic_cast<const TextItem *>(gone[size_t(g)].get()) : nullptr;
    };
    QHash<QString, const TextItem *> byText;
    for (std::ptrdiff_t g = 0; g < goneCount; ++g)
        if (const TextItem *t = textOf(g); t && !t->measure.fontKey.isEmpty() && !byText.contains(t->text))
            byText.insert(t->text, t);
    const std::ptrdiff_t shift = goneCount - std::ptrdiff_t(made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        TextItem *to = made[i];
        // The same text taken out.
        if (const TextItem *same = byText.value(to->text); same && same->styleNo == to->styleNo) {
            carryMeasure(*to, *same);
            continue;
        }
        const std::ptrdiff_t places[] = {std::ptrdiff_t(i), std::ptrdiff_t(i) + shift};
        // Two side by side that make it (an undone Enter).
        bool joined = false;
        for (std::ptrdiff_t place : places) {
            for (std::ptrdiff_t g = place - kNearby; g <= place + kNearby && !joined; ++g) {
                const TextItem *a = textOf(g), *b = textOf(g + 1);
                joined = a && b && a->styleNo == to->styleNo && b->styleNo == to->styleNo &&
                         a->text.size() + b->text.size() == to->text.size() && to->text.startsWith(a->text) &&
                         to->text.endsWith(b->text) && carryJoinedMeasure(*to, *a, *b, to->text);
            }
        }
        if (joined)
            continue;
        // Else the one near it it shares most with.
        const TextItem *best = nullptr;
        qsizetype bestShared = 0;
        for (std::ptrdiff_t place : places) {
            for (std::ptrdiff_t g = place - kNearby; g <= place + kNearby; ++g) {
                const TextItem *t = textOf(g);
                if (!t || t->styleNo != to->styleNo || t->measure.fontKey.isEmpty())
                    continue;
                if (const qsizetype n = shared(to->text, t->text); n > bestShared) {
                    best = t;
                    bestShared = n;
                }
            }
        }
        if (best)
            carryMeasure(*to, *best);
    }
}

} // namespace rv

/*
 * Keeps a document's items in order and mends their line-start flags as items come and go.
 * Insertions pass through fitFlags, which settles an item against the one before it; an item left
 * standing after a full-width one is then made to start a paragraph. Changes to the list take a
 * stamp from one shared counter, and changeStamp folds in the stamps of nested table cells, using
 * tables_ to skip the search when there are none. The walkers share one recursion that goes down
 * into table cells and ends as soon as a visitor returns false.
 */
#include "platform/richview/RVData.h"

#include "platform/richview/RVTable.h"

#include <atomic>

namespace rv {

namespace {
// The increment comes before the read, so the first stamp is 1 and data never changed, at 0, is
// older than any change.
std::atomic<std::uint64_t> g_clock{0};
}

std::uint64_t RVData::nextChangeStamp()
{
    return ++g_clock;
}

std::uint64_t RVData::changeStamp() const
{
    std::uint64_t latest = changedAt_;
    if (tables_ == 0)
        return latest;
    for (const auto &it : items_) {
        if (it->styleNo != rvsTable)
            continue;
        // The integer test above spares the cast for items that are not tables.
        const auto *t = dynamic_cast<const TableItem *>(it.get());
        if (!t)
            continue;
        // A table's own stamp covers its reshaping; the cells below answer for their contents,
        // tables nested in them included.
        latest = std::max(latest, t->changedAt);
        for (const auto &row : t->rows)
            for (const auto &cell : row.cells)
                if (cell)
                    latest = std::max(latest, cell->data.changeStamp());
    }
    return latest;
}

void RVData::continueParagraph(int index)
{
    Item *it = item(index);
    // For index 0 this asks for item -1, which is null, so the first item is left alone.
    Item *prev = item(index - 1);
    if (!it || !prev || it->isFullWidth() || prev->isFullWidth())
        return;
    it->sameAsPrev = true;
    it->newLine = false;
    // Only this item takes the number; later items of its paragraph keep theirs, which
    // EditModel::setParaOfLine puts right for a joined line.
    it->paraNo = prev->paraNo;
    noteChange();
}

void RVData::fitFlags(Item &item, const Item *prev)
{
    if (!prev || prev->isFullWidth() || item.isFullWidth()) {
        item.sameAsPrev = false;
    } else if (item.sameAsPrev) {
        // Items of one paragraph carry one paragraph number, so a continuing item gives up its
        // own.
        item.paraNo = prev->paraNo;
    }
    if (item.isFullWidth())
        item.newLine = false;
    if (!prev)
        item.newLine = false;
}

int RVData::insert(int index, std::unique_ptr<Item> item)
{
    if (!item)
        return -1;
    noteChange();
    index = std::clamp(index, 0, count());
    fitFlags(*item, index > 0 ? items_[size_t(index - 1)].get() : nullptr);
    // Counted before the move below, which leaves the pointer null.
    if (dynamic_cast<const TableItem *>(item.get()))
        ++tables_;
    items_.insert(items_.begin() + index, std::move(item));
    // The item after a full-width item must start a paragraph.
    if (index + 1 < count() && items_[size_t(index)]->isFullWidth()) {
        Item *next = items_[size_t(index + 1)].get();
        next->sameAsPrev = false;
        next->newLine = false;
    }
    return index;
}

void RVData::insert(int index, std::vector<std::unique_ptr<Item>> items)
{
    std::erase(items, nullptr);
    if (items.empty())
        return;
    noteChange();
    index = std::clamp(index, 0, count());
    const Item *prev = index > 0 ? items_[size_t(index - 1)].get() : nullptr;
    bool fullWidth = false;
    for (const std::unique_ptr<Item> &item : items) {
        fitFlags(*item, prev);
        if (dynamic_cast<const TableItem *>(item.get()))
            ++tables_;
        fullWidth = fullWidth || item->isFullWidth();
        // The next item is fitted against this one, as if it were already in the list.
        prev = item.get();
    }
    const size_t n = items.size();
    items_.insert(items_.begin() + index, std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    // The item after them starts a paragraph where one of them is full-width
    // (each insert leaves the item after it so).
    if (fullWidth && size_t(index) + n < items_.size()) {
        // One full-width item anywhere in the batch is enough: for a table then a text, inserting
        // the table alone would already have cleared these flags.
        Item *next = items_[size_t(index) + n].get();
        next->sameAsPrev = false;
        next->newLine = false;
    }
}

void RVData::remove(int index, int n)
{
    if (index < 0 || index >= count())
        return;
    noteChange();
    const int end = n < 0 ? count() : std::min(count(), index + n);
    for (int i = index; i < end; ++i)
        if (dynamic_cast<const TableItem *>(items_[size_t(i)].get()))
            --tables_;
    items_.erase(items_.begin() + index, items_.begin() + end);
    // Tested after the erase, so an emptied list is skipped. Elsewhere the flags stay as they are:
    // a caller removing a paragraph's first item hands its flags on first, as
    // EditModel::removeItemKeepLine does.
    if (index < count() && index == 0) {
        items_[0]->sameAsPrev = false;
        items_[0]->newLine = false;
    }
}

std::unique_ptr<Item> RVData::take(int index)
{
    std::vector<std::unique_ptr<Item>> taken = take(index, 1);
    return taken.empty() ? nullptr : std::move(taken.front());
}

std::vector<std::unique_ptr<Item>> RVData::take(int index, int n)
{
    std::vector<std::unique_ptr<Item>> out;
    if (index < 0 || index >= count() || n <= 0)
        return out;
    noteChange();
    // With 5 items, index 3 and n 10, this takes min(10, 2) = 2 items.
    const auto from = items_.begin() + index, to = from + std::min(n, count() - index);
    out.assign(std::make_move_iterator(from), std::make_move_iterator(to));
    items_.erase(from, to);
    // Counted in out, since the slots in items_ were null after the move.
    for (const std::unique_ptr<Item> &it : out)
        if (dynamic_cast<const TableItem *>(it.get()))
            --tables_;
    if (index == 0 && !items_.empty()) {
        items_[0]->sameAsPrev = false;
        items_[0]->newLine = false;
    }
    return out;
}

int RVData::paragraphStart(int index) const
{
    if (items_.empty())
        return 0;
    index = std::clamp(index, 0, count() - 1);
    // A new line inside a paragraph is not a paragraph start.
    while (index > 0 && (items_[size_t(index)]->sameAsPrev || items_[size_t(index)]->newLine))
        --index;
    return std::max(index, 0);
}

int RVData::paragraphEnd(int index) const
{
    if (items_.empty())
        return 0;
    // Begins past the start item, so the range holds at least one item. For flags start, newLine,
    // sameAsPrev, start, index 2 gives the range 0 to 3.
    int i = paragraphStart(index) + 1;
    while (i < count() && (items_[size_t(i)]->sameAsPrev || items_[size_t(i)]->newLine))
        ++i;
    return i;
}

void RVData::addEmptyParagraph(int paraNo)
{
    auto t = std::make_unique<TextItem>(QString(), 0);
    t->paraNo = paraNo;
    append(std::move(t));
}

namespace {
bool walkItems(RVData &data, const std::function<bool(Item &, const ItemLocation &)> &visit)
{
    for (int i = 0; i < data.count(); ++i) {
        Item *it = data.item(i);
        // A table is visited before its cells. The visitor must leave this item alive, because it
        // is read again below.
        if (!visit(*it, ItemLocation{&data, i}))
            return false;
        if (auto *t = dynamic_cast<TableItem *>(it)) {
            for (auto &row : t->rows)
                for (auto &cell : row.cells)
                    if (cell && !walkItems(cell->data, visit))
                        return false;
        }
    }
    return true;
}
} // namespace

void forEachItem(RVData &data, const std::function<bool(Item &, const ItemLocation &)> &visit)
{
    walkItems(data, visit);
}

void forEachControl(RVData &data, const std::function<bool(ControlItem &, const ItemLocation &)> &visit)
{
    walkItems(data, [&](Item &it, const ItemLocation &loc) {
        if (auto *c = dynamic_cast<ControlItem *>(&it))
            return visit(*c, loc);
        return true;
    });
}

ItemLocation findControl(RVData &data, const QWidget *control)
{
    ItemLocation found;
    if (!control)
        return found;
    forEachControl(data, [&](ControlItem &c, const ItemLocation &loc) {
        if (c.control() == control) {
            // For a control in a table cell, this is the cell's data and the index within it, not
            // the table's place in the body.
            found = loc;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace rv

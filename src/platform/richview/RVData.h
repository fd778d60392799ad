// An ordered list of items: the body of a document or of a table cell.
#pragma once

#include "platform/richview/RVItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rv {

class TableItem;
class ControlItem;
struct TableCell;

class RVData {
public:
    RVData() = default;
    RVData(const RVData &) = delete;
    RVData &operator=(const RVData &) = delete;

    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    Item *item(int index) const { return index >= 0 && index < count() ? items_[size_t(index)].get() : nullptr; }
    Item *last() const { return items_.empty() ? nullptr : items_.back().get(); }

    // Inserts at index (clamped to [0, count]); returns the index used.
    // A full-width item, and the first item of the data, always start a paragraph.
    int insert(int index, std::unique_ptr<Item> item);
    int append(std::unique_ptr<Item> item) { return insert(count(), std::move(item)); }
    // Inserts the items, in order, from index: as many inserts one after
    // the other leave them, with one move of the items after them.
    void insert(int index, std::vector<std::unique_ptr<Item>> items);
    // Removes count items from index (count < 0: to the end).
    void remove(int index, int count = -1);
    std::unique_ptr<Item> take(int index);
    // Takes the n items from index out, in order: as many takes at index
    // leave the data, with one move of the items after them.
    std::vector<std::unique_ptr<Item>> take(int index, int n);
    void clear()
    {
        noteChange();
        items_.clear();
        tables_ = 0;
    }

    // Paragraph bounds: the item that starts the paragraph holding index, and one past its last item.
    int paragraphStart(int index) const;
    int paragraphEnd(int index) const;

    // Adds an empty paragraph (an empty text item of text style 0).
    void addEmptyParagraph(int paraNo = 0);

    // Owner of this data when it is a table cell (null for a document body).
    TableCell *cell = nullptr;

    // When the items of this data, or of a table inside it, last changed
    // (items inserted, removed, joined; tables reshaped). Stamps come from one
    // rising clock, so a view compares the stamp it formatted at with the
    // current one to tell that its boxes are stale, and changes to other
    // documents never count against it.
    std::uint64_t changeStamp() const;
    void noteChange() { changedAt_ = nextChangeStamp(); }
    static std::uint64_t nextChangeStamp();

    // Makes the item at index continue the paragraph before it (a no-op for the
    // first item and around full-width items).
    void continueParagraph(int index);

private:
    // The flags an item inserted after prev takes (prev null: at the start).
    static void fitFlags(Item &item, const Item *prev);
    std::vector<std::unique_ptr<Item>> items_;
    // Table items among them: a data without tables has no nested stamps to read.
    int tables_ = 0;
    std::uint64_t changedAt_ = 0;
};

// Where an item stands: the data holding it and its index there.
struct ItemLocation {
    RVData *data = nullptr;
    int index = -1;
    explicit operator bool() const { return data != nullptr; }
};

// Walks every control item of the data, including those inside table cells,
// in reading order. The visitor returns false to stop.
void forEachControl(RVData &data, const std::function<bool(ControlItem &, const ItemLocation &)> &visit);
// Same for every item of any kind.
void forEachItem(RVData &data, const std::function<bool(Item &, const ItemLocation &)> &visit);
// The item that hosts the widget, or an empty location.
ItemLocation findControl(RVData &data, const QWidget *control);

} // namespace rv

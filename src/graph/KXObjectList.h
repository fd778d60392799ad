// An owning list of objects with a block move (reordering drawn parts and
// objects keeps the moved block's own order).
#pragma once

#include "utils/KXErrors.h"

#include <memory>
#include <vector>

template <typename T>
class TKXObjectList
{
public:
    int Count() const { return int(m_items.size()); }
    T *Items(int index) const { return m_items.at(size_t(index)).get(); }
    int Add(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return Count() - 1;
    }
    // Inserts before `index` (Count appends); other indexes raise ERangeError.
    void Insert(int index, std::unique_ptr<T> item)
    {
        if (index < 0 || index > Count())
            RaiseRangeError();
        m_items.insert(m_items.begin() + index, std::move(item));
    }
    void Delete(int index)
    {
        check(index);
        m_items.erase(m_items.begin() + index);
    }
    // Takes the item out of the list without freeing it.
    std::unique_ptr<T> Extract(int index)
    {
        check(index);
        auto item = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }
    void Move(int from, int to)
    {
        check(from);
        check(to);
        auto item = Extract(from);
        m_items.insert(m_items.begin() + to, std::move(item));
    }
    void Clear() { m_items.clear(); }

    // Moves the block of `count` items at `from` so that it starts at `to`,
    // its order kept. Indexes outside the list raise ERangeError.
    void MoveRange(int from, int to, int count)
    {
        if (from == to || count <= 0)
            return;
        if (from > to) {
            for (int i = 0; i < count; ++i)
                Move(from + i, to + i);
        } else {
            for (int i = 0; i < count; ++i)
                Move(from, to + count - 1);
        }
    }

private:
    void check(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseRangeError();
    }
    std::vector<std::unique_ptr<T>> m_items;
};

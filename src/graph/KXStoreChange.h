// Setters of the graph parts store a new value and act only on a change.
#pragma once

namespace graphstore {

// Stores `value` in `field`; true when it differed.
template <typename T>
bool store(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace graphstore

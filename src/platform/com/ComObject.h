// The reference counting and interface lookup that every object of the
// object model needs, written once. An object derives from
// ComObject<Itself, Interface...>: QueryInterface answers IQbUnknown (as
// the first interface listed, the object's identity) and each listed
// interface by its iid; AddRef and Release keep a count that starts at one,
// the reference its creator holds.
//
// Two hooks let an object adjust this, found by name in the derived class
// (declare `friend ComObject;` when they are private):
// - `void *queryOther(const Guid &iid)` answers iids beyond the listed ones
//   (a base interface, an event interface served by plain dispatch); null
//   for none. The default answers none.
// - `void lastReleased()` runs when the count drops to zero. The default
//   deletes the object; an object owned elsewhere (on the stack, or by a
//   registry) does what its owner needs.
//
// Header-only, like the interfaces, so a host program can use it without
// linking the library.
#pragma once

#include "platform/com/ComBase.h"

#include <atomic>
#include <cstdint>
#include <tuple>

template <class Derived, class... Interfaces>
class ComObject : public Interfaces...
{
    static_assert(sizeof...(Interfaces) > 0, "a ComObject implements at least one interface");
    using Identity = std::tuple_element_t<0, std::tuple<Interfaces...>>;

public:
    HResult QueryInterface(const Guid &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        void *p = nullptr;
        if (iid == IQbUnknown::iid())
            p = static_cast<Identity *>(this);
        else
            ((iid == Interfaces::iid() ? (p = static_cast<Interfaces *>(this), true) : false) || ...);
        if (!p)
            p = derived()->queryOther(iid);
        *object = p;
        if (!p)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    std::uint32_t AddRef() override { return ++m_refs; }

    std::uint32_t Release() override
    {
        const std::uint32_t n = --m_refs;
        if (n == 0)
            derived()->lastReleased();
        return n;
    }

protected:
    ComObject() = default;
    ~ComObject() override = default;

    void *queryOther(const Guid &) { return nullptr; }
    void lastReleased() { delete derived(); }

private:
    Derived *derived() { return static_cast<Derived *>(this); }

    std::atomic<std::uint32_t> m_refs{1};
};

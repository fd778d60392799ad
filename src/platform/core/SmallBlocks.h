// Small blocks kept for reuse by the thread that frees them.
//
// Loading a problem makes and frees thousands of small objects of a few sizes
// (expression nodes, expression holders, number-with-text payloads). Each
// thread keeps the blocks it frees in lists by size, up to a bound, and hands
// them out again before asking the heap: a block taken from a list costs a
// few instructions, where the general allocator pays for its bins and for
// gathering freed chunks up again. Blocks of classes that use these lists are
// freed through them, on whichever thread; a thread's kept blocks go back to
// the heap when it ends. Under the address sanitizer kept blocks are
// poisoned, and a block handed out is open only for the size asked.
#pragma once

#include <cstddef>
#include <new>

namespace smallblocks {

// Largest block size served from the lists; bigger ones go to the heap.
constexpr std::size_t kMaxSize = 1024;

void *allocate(std::size_t size);
// `size` is the size the block was allocated with.
void release(void *block, std::size_t size) noexcept;

// An allocator over the lists, for std::allocate_shared and containers.
template <class T> struct Allocator
{
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U> &) noexcept {}
    T *allocate(std::size_t n) { return static_cast<T *>(smallblocks::allocate(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { smallblocks::release(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U> &) const noexcept { return true; }
};

} // namespace smallblocks

// Declares class-wide operator new and delete over the lists. A class with a
// virtual destructor declares them once for all its subclasses: delete then
// passes the size of the object's own class.
// Placement new stays available (Qt's meta-types construct in place).
#define QB_SMALL_BLOCKS                                                                                                \
    static void *operator new(std::size_t size) { return smallblocks::allocate(size); }                                 \
    static void operator delete(void *block, std::size_t size) noexcept { smallblocks::release(block, size); }          \
    static void *operator new(std::size_t, void *where) noexcept { return where; }                                      \
    static void operator delete(void *, void *) noexcept {}

#include "platform/core/SmallBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define QB_SMALL_BLOCKS_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_SMALL_BLOCKS_POISON 1
#endif
#endif

#ifdef QB_SMALL_BLOCKS_POISON
#include <sanitizer/asan_interface.h>
// The size the heap gave for a block (the sanitizer's runtime has it; not
// every compiler ships its header).
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void *block);
#endif

namespace smallblocks {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kMaxSize / kGrain;
// Bytes kept per size (at most 4096 blocks); beyond this a freed block goes
// back to the heap, so a thread keeps at most a few megabytes in all.
constexpr std::size_t kMaxKeptBytes = 256 * 1024;
constexpr std::uint32_t maxKept(std::size_t sizeClass)
{
    const std::size_t n = kMaxKeptBytes / ((sizeClass + 1) * kGrain);
    return std::uint32_t(n > 4096 ? 4096 : n);
}

// Under the address sanitizer a kept block is poisoned whole, and a block
// handed out is open only for the size asked: a read or write of a kept
// block, or past the size asked, is reported as it would be for the heap's
// own blocks. Neither ever reaches past what the heap gave for the block,
// so a block too small for its class is reported when it is used as one.
inline void poison([[maybe_unused]] void *block, [[maybe_unused]] std::size_t size)
{
#ifdef QB_SMALL_BLOCKS_POISON
    __asan_poison_memory_region(block, std::min(size, __sanitizer_get_allocated_size(block)));
#endif
}
inline void unpoison([[maybe_unused]] void *block, [[maybe_unused]] std::size_t size)
{
#ifdef QB_SMALL_BLOCKS_POISON
    __asan_unpoison_memory_region(block, std::min(size, __sanitizer_get_allocated_size(block)));
#endif
}

// The kept blocks of a class are listed in an array of their own, made on
// the class's first free, not linked through the blocks: a kept block stays
// poisoned whole, and the leak checker, which follows no pointer stored in
// poisoned memory, still finds every kept block from the thread's lists.
// Trivially destructible, so it stays usable for frees that come after the
// thread's other thread-local objects are gone (static objects of the main
// thread are destroyed after them): those go to the heap.
struct Lists
{
    void **kept[kClasses];
    std::uint32_t count[kClasses];
    bool open;
    bool closed;
};
thread_local Lists t_lists;

// Gives the thread's kept blocks back to the heap when the thread ends.
struct Closer
{
    ~Closer()
    {
        Lists &lists = t_lists;
        lists.closed = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            for (std::uint32_t i = 0; i < lists.count[c]; ++i) {
                unpoison(lists.kept[c][i], (c + 1) * kGrain);
                ::operator delete(lists.kept[c][i]);
            }
            lists.count[c] = 0;
            std::free(lists.kept[c]);
            lists.kept[c] = nullptr;
        }
    }
};

// The thread's lists, or null once they are closed.
Lists *lists()
{
    Lists &lists = t_lists;
    if (lists.closed)
        return nullptr;
    if (!lists.open) {
        thread_local Closer closer;
        (void)closer;
        lists.open = true;
    }
    return &lists;
}

std::size_t classOf(std::size_t size) { return (size - 1) / kGrain; }

} // namespace

void *allocate(std::size_t size)
{
    if (size != 0 && size <= kMaxSize) {
        const std::size_t c = classOf(size);
        if (Lists *l = lists()) {
            if (l->count[c] > 0) {
                void *block = l->kept[c][--l->count[c]];
                unpoison(block, size);
                return block;
            }
        }
        // The block is of its class's size: it is handed out again for any
        // size of the class.
        void *block = ::operator new((c + 1) * kGrain);
        poison(block, (c + 1) * kGrain);
        unpoison(block, size);
        return block;
    }
    return ::operator new(size);
}

void release(void *block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size != 0 && size <= kMaxSize) {
        const std::size_t c = classOf(size);
        Lists *l = lists();
        if (l && !l->kept[c])
            l->kept[c] = static_cast<void **>(std::malloc(maxKept(c) * sizeof(void *)));
        if (l && l->kept[c] && l->count[c] < maxKept(c)) {
            poison(block, (c + 1) * kGrain);
            l->kept[c][l->count[c]++] = block;
            return;
        }
        unpoison(block, (c + 1) * kGrain);
    }
    ::operator delete(block);
}

} // namespace smallblocks

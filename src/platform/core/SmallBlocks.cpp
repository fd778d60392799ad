#include "platform/core/SmallBlocks.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define QB_SMALL_BLOCKS_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_SMALL_BLOCKS_OFF 1
#endif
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

struct FreeBlock
{
    FreeBlock *next;
};

// Trivially destructible, so it stays usable for frees that come after the
// thread's other thread-local objects are gone (static objects of the main
// thread are destroyed after them): those go to the heap.
struct Lists
{
    FreeBlock *head[kClasses];
    std::uint32_t kept[kClasses];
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
            while (FreeBlock *b = lists.head[c]) {
                lists.head[c] = b->next;
                ::operator delete(b);
            }
            lists.kept[c] = 0;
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
#ifndef QB_SMALL_BLOCKS_OFF
    if (size != 0 && size <= kMaxSize) {
        const std::size_t c = classOf(size);
        if (Lists *l = lists()) {
            if (FreeBlock *b = l->head[c]) {
                l->head[c] = b->next;
                --l->kept[c];
                return b;
            }
        }
        return ::operator new((c + 1) * kGrain);
    }
#endif
    return ::operator new(size);
}

void release(void *block, std::size_t size) noexcept
{
    if (!block)
        return;
#ifndef QB_SMALL_BLOCKS_OFF
    if (size != 0 && size <= kMaxSize) {
        const std::size_t c = classOf(size);
        Lists *l = lists();
        if (l && l->kept[c] < maxKept(c)) {
            auto *b = static_cast<FreeBlock *>(block);
            b->next = l->head[c];
            l->head[c] = b;
            ++l->kept[c];
            return;
        }
    }
#endif
    ::operator delete(block);
}

} // namespace smallblocks

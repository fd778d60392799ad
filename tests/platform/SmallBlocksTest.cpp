#include "platform/core/SmallBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

// Blocks of every size, up to and past the largest kept, hold their whole
// size while others of the same and neighbouring sizes live, also when they
// are blocks handed out again.
TEST(SmallBlocks, BlocksHoldTheirSizeAndNeverOverlap)
{
    for (int round = 0; round < 2; ++round) {
        std::vector<std::pair<unsigned char *, std::size_t>> live;
        for (std::size_t size = 1; size <= smallblocks::kMaxSize + 40; size += 7)
            for (int k = 0; k < 3; ++k) {
                auto *p = static_cast<unsigned char *>(smallblocks::allocate(size));
                std::memset(p, int(live.size() % 251), size);
                live.push_back({p, size});
            }
        for (std::size_t i = 0; i < live.size(); ++i)
            for (std::size_t j = 0; j < live[i].second; ++j)
                ASSERT_EQ(live[i].first[j], i % 251) << "block " << i << " byte " << j;
        for (const auto &[p, size] : live)
            smallblocks::release(p, size);
    }
}

// A freed block is handed out again for any size of its class, so it must
// be of the class's size whatever size it was first asked for: a block of 1
// byte, kept and taken for 16, holds all 16 (the address sanitizer, which
// the suite runs under, reports a write past a block too small). The lists
// work in every build, so these blocks are the kept ones.
TEST(SmallBlocks, AKeptBlockServesEverySizeOfItsClass)
{
    for (const auto &[first, second] : {std::pair<std::size_t, std::size_t>{1, 16}, {17, 32}, {1009, 1024}}) {
        void *small = smallblocks::allocate(first);
        std::memset(small, 1, first);
        smallblocks::release(small, first);
        auto *again = static_cast<unsigned char *>(smallblocks::allocate(second));
        EXPECT_EQ(static_cast<void *>(again), small) << "the kept block comes back for size " << second;
        std::memset(again, 2, second);
        EXPECT_EQ(again[second - 1], 2);
        smallblocks::release(again, second);
    }
}

struct Node
{
    QB_SMALL_BLOCKS
    virtual ~Node() = default;
    int value = 0;
};
struct BigNode : Node
{
    char payload[600] = {};
};

// Blocks made on one thread may be freed on another; a thread that ends
// gives back what it kept.
TEST(SmallBlocks, BlocksCrossThreadsAndThreadsGiveThemBack)
{
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < 200; ++i)
        nodes.push_back(i % 2 ? std::make_unique<Node>() : std::unique_ptr<Node>(std::make_unique<BigNode>()));
    std::thread([&nodes] {
        nodes.clear();
        auto shared = std::allocate_shared<Node>(smallblocks::Allocator<Node>());
        shared->value = 7;
        EXPECT_EQ(shared->value, 7);
    }).join();
    auto again = std::make_unique<BigNode>();
    again->payload[599] = 1;
    EXPECT_EQ(again->payload[599], 1);
}

#if defined(__SANITIZE_ADDRESS__)
#define QB_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_TEST_LEAK_CHECK 1
#endif
#endif
#ifdef QB_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

// Kept blocks are no leak: a leak check in the middle of the run (as the
// fuzzers make after every input) finds each kept block through the
// thread's lists, however many of one class are kept.
TEST(SmallBlocks, KeptBlocksAreReachable)
{
#ifdef QB_TEST_LEAK_CHECK
    std::vector<std::pair<void *, std::size_t>> blocks;
    for (std::size_t size : {8, 24, 200, 1000})
        for (int i = 0; i < 5; ++i)
            blocks.push_back({smallblocks::allocate(size), size});
    for (const auto &[p, size] : blocks)
        smallblocks::release(p, size);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    GTEST_SKIP() << "needs the leak checker";
#endif
}

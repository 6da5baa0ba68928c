// The blocks large ordinate arrays live in: a freed block is kept for the next array of about its
// size, no more are kept than the bound, and no block is ever held by two arrays at once.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/geometry/ordinate_blocks.h"

namespace {

using core::geometry::give_back_block;
using core::geometry::kept_block_bytes;
using core::geometry::kKeptBlockBytes;
using core::geometry::take_block;

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Sizes no other test of this process reads back, so that the blocks taken here are these tests' own.
TEST(OrdinateBlocks, ServeAFreedBlockAgainToAnArrayOfAboutItsSizeOnly) {
    const std::size_t size = 3 * kMiB + 12'345;
    void* first = take_block(size);
    static_cast<double*>(first)[size / sizeof(double) - 1] = 1.5;  // the whole size is writable
    give_back_block(first);
    void* smaller = take_block(size - kMiB);
    EXPECT_EQ(smaller, first);
    give_back_block(smaller);
    void* much_smaller = take_block(kMiB);
    void* larger = take_block(size + kMiB);
    EXPECT_NE(much_smaller, first) << "a small array would hold the block from the next of its size";
    EXPECT_NE(larger, first);
    for (void* block : {much_smaller, larger}) give_back_block(block);
    give_back_block(take_block(size));
}

TEST(OrdinateBlocks, KeepNoMoreThanTheBound) {
    std::vector<void*> blocks;
    for (std::size_t taken = 0; taken < 2 * kKeptBlockBytes; taken += 5 * kMiB) blocks.push_back(take_block(5 * kMiB));
    for (void* block : blocks) give_back_block(block);
    EXPECT_LE(kept_block_bytes(), kKeptBlockBytes);
}

// Threads taking and giving back blocks of one size at once, all after the same few kept: each
// writes its own mark into its block and finds it unchanged before it gives the block back.
TEST(OrdinateBlocks, HandEachBlockToOneHolderAtATime) {
    constexpr int kThreads = 8;
    constexpr std::size_t kDoubles = 40'000;
    std::vector<std::thread> threads;
    std::vector<int> clobbered(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &clobbered] {
            for (std::uint64_t round = 0; round < 5000; ++round) {
                auto* block = static_cast<std::uint64_t*>(take_block(kDoubles * sizeof(double)));
                const std::uint64_t mark = (std::uint64_t(t) << 32) | round;
                block[0] = block[kDoubles - 1] = mark;
                std::this_thread::yield();
                clobbered[t] += block[0] != mark || block[kDoubles - 1] != mark;
                give_back_block(block);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(clobbered[t], 0) << "thread " << t;
}

}  // namespace

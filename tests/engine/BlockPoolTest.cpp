/*
 * Checks in which order BlockPool hands out and takes back raw elements and when it grows by
 * another block, then how PooledList draws its nodes from such a pool. The two halves meet in
 * BlockCount and FreeCount, where a list's sentinels, live nodes and cleared nodes all show up.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/BlockPool.h"
#include "engine/PooledList.h"

TEST(BlockPool, FirstAllocationGrowsAndHandsOutTheLastElementFirst) {
    BlockPool pool(32, 4);
    auto* first = static_cast<unsigned char*>(pool.Allocate());
    auto* second = static_cast<unsigned char*>(pool.Allocate());
    EXPECT_EQ(pool.BlockCount(), 1u);
    // A fresh block is used from its end downwards, so the first element lies one element size
    // above the second.
    EXPECT_EQ(first - second, 32);
    EXPECT_EQ(pool.FreeCount(), 2u);
}

TEST(BlockPool, GrowsAnotherBlockWhenTheFirstIsUsedUp) {
    BlockPool pool(16, 128);
    for (int i = 0; i < 128; ++i) pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 1u);
    pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 2u);
    // 129 elements taken out of two blocks of 128 leave 127.
    EXPECT_EQ(pool.FreeCount(), 127u);
}

TEST(BlockPool, ReleasedElementsComeBackLastReleasedFirst) {
    BlockPool pool(24, 8);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST(BlockPool, ElementSizeIsTheLargestListedAndElementsAreAligned) {
    BlockPool pool;
    pool.SetElementSize({0x128, 0x250, 0x664});
    EXPECT_EQ(pool.ElementSize(), 0x664u);
    for (int i = 0; i < 300; ++i) {
        auto address = reinterpret_cast<std::uintptr_t>(pool.Allocate());
        EXPECT_EQ(address % BlockPool::kAlignment, 0u);
    }
}

TEST(BlockPool, FreeAllEmptiesEverything) {
    BlockPool pool(8, 4);
    pool.Allocate();
    pool.Allocate();
    pool.FreeAll();
    EXPECT_EQ(pool.BlockCount(), 0u);
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_NE(pool.Allocate(), nullptr);
}

TEST(PooledList, NewListOwnsOneBlockWithBothSentinels) {
    PooledList<int*> list;
    EXPECT_EQ(list.Pool().BlockCount(), 1u);
    // The two sentinels come out of a first block of 128 elements, which leaves 126.
    EXPECT_EQ(list.Pool().FreeCount(), 126u);
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.First(), list.End());
}

TEST(PooledList, PushBackEraseAndClearKeepOrderAndReuseNodes) {
    PooledList<int> list;
    auto* one = list.PushBack(1);
    list.PushBack(2);
    list.PushBack(3);
    // Erase returns the node after the removed one, so a caller can go on walking the list.
    EXPECT_EQ(list.Erase(one)->payload, 2);
    EXPECT_EQ(list.Erase(nullptr), nullptr);
    std::vector<int> seen;
    for (int v : list) seen.push_back(v);
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));

    list.Clear();
    // The second call finds an empty list and must not release the nodes again, or the counts
    // below would be off.
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    for (int i = 0; i < 126; ++i) list.PushBack(i);
    EXPECT_EQ(list.Pool().BlockCount(), 1u) << "cleared nodes are reused before the pool grows";
    list.PushBack(126);
    EXPECT_EQ(list.Pool().BlockCount(), 2u);
}

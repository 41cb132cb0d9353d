#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rendering/GraphicsPool.h"

namespace {

// Stand-ins of the sizes the pool holds: a particle of some tens of bytes and
// a particle system of tens of kilobytes.
struct SmallRecord {
    float values[16];
};
struct LargeRecord {
    float vertices[8400];
    static int destroyed;
    ~LargeRecord() { ++destroyed; }
};
int LargeRecord::destroyed = 0;

TEST(GraphicsPool, SmallRecordsDoNotTakeTheSizeOfTheLargest) {
    GraphicsPool pool;
    SmallRecord* small = pool.Construct<SmallRecord>();
    LargeRecord* large = pool.Construct<LargeRecord>();
    // One pool sized for the largest kind at 1024 elements a block would hold
    // 1024 x 33.6 KB = 34 MB after these two records.
    EXPECT_LT(pool.ReservedBytes(), 2u * 1024u * 1024u);
    EXPECT_EQ(pool.ClassOf(sizeof(SmallRecord)), pool.ClassOf(64));
    EXPECT_NE(pool.ClassOf(sizeof(SmallRecord)), pool.ClassOf(sizeof(LargeRecord)));
    EXPECT_GE(GraphicsPool::ClassSize(pool.ClassOf(sizeof(LargeRecord))), sizeof(LargeRecord));
    pool.Destroy(large);
    EXPECT_EQ(1, LargeRecord::destroyed);
    pool.Destroy(small);
}

TEST(GraphicsPool, ReleasedElementsAreReusedWithoutGrowing) {
    GraphicsPool pool;
    std::vector<void*> elements;
    for (int k = 0; k < 3000; ++k) elements.push_back(pool.Allocate(48));
    EXPECT_EQ(3000u, std::set<void*>(elements.begin(), elements.end()).size());
    for (void* element : elements) {
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(element) % 16) << "elements are 16-byte aligned";
    }
    const std::size_t reserved = pool.ReservedBytes();
    for (void* element : elements) pool.Release(element, 48);
    for (int k = 0; k < 3000; ++k) elements[k] = pool.Allocate(40);
    EXPECT_EQ(reserved, pool.ReservedBytes());
    for (void* element : elements) pool.Release(element, 40);
}

}  // namespace

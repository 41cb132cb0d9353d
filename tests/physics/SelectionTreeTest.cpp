#include "physics/SelectionTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// What the tree must agree with: the first index of the greatest key, where
// -infinity never wins; -0 equals +0.
struct Scan {
    bool hasWinner = false;
    uint32_t best = 0;
};

Scan ScanOf(const std::vector<float>& keys) {
    Scan scan;
    for (uint32_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == -kInf) continue;
        if (!scan.hasWinner || keys[i] > keys[scan.best]) {
            scan.hasWinner = true;
            scan.best = i;
        }
    }
    return scan;
}

// The key the passes give a value: only a value beyond the threshold counts.
float Clamped(float value, float threshold) { return value > threshold ? value : -kInf; }

void ExpectAsScan(SelectionTree& tree, const std::vector<float>& keys, const char* when) {
    Scan scan = ScanOf(keys);
    ASSERT_EQ(tree.HasWinner(), scan.hasWinner) << when;
    if (scan.hasWinner) {
        ASSERT_EQ(tree.Best(), scan.best) << when;
    }
}

}  // namespace

TEST(SelectionTreeTest, BuildsFromKeysAsAScanChooses) {
    struct Row {
        const char* name;
        std::vector<float> keys;
    };
    const Row rows[] = {
        {"one", {3.0f}},
        {"nothing may win", {-kInf, -kInf, -kInf}},
        {"one may win, last", {-kInf, -kInf, 0.5f}},
        {"ties go to the first", {1.0f, 2.0f, 2.0f, 2.0f, 1.0f}},
        {"-0 ties +0", {-0.0f, 0.0f, -kInf}},
        {"+0 ties -0", {-kInf, 0.0f, -0.0f}},
        {"negatives order as floats", {-3.0f, -1.0f, -2.0f, -kInf}},
        {"negative under zero", {-1e-30f, -0.0f, -5.0f}},
        {"infinity wins", {1e30f, kInf, std::numeric_limits<float>::max(), kInf}},
        {"denormal above zero", {0.0f, std::numeric_limits<float>::denorm_min(), -0.0f}},
        {"last of a full power of two", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"one past a power of two", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    std::vector<uint64_t> nodes;
    for (const Row& row : rows) {
        SelectionTree tree(row.keys, nodes);
        ExpectAsScan(tree, row.keys, row.name);
    }
}

// Random changes drawn from values that make ties, sit on and about the
// threshold, and are -0, NaN and the infinities, on trees of every shape
// the leaf count gives. The changes come in batches between questions, as a
// pass makes them: a few near one another and the winner's own, now and
// then one alone, now and then more than there are leaves. One buffer serves
// every tree, large and small, so a tree built on a longer one's leftovers
// would show. Half the batches are set without notes and settled from their
// list of groups, as the passes settle a resolved contact's refreshes.
// The walk a tree settles with, AVX2's or SSE2's, where there is a choice.
class SelectionWalkTest : public testing::TestWithParam<bool> {
protected:
#if defined(ZEPALUNE_SELECTION_WIDE)
    void SetUp() override {
        m_processorWide = SelectionTree::WideGroups();
        if (GetParam() && !m_processorWide) GTEST_SKIP() << "the processor has no AVX2";
        SelectionTree::WideGroups() = GetParam();
    }
    void TearDown() override { SelectionTree::WideGroups() = m_processorWide; }
    bool m_processorWide = false;
#else
    void SetUp() override {
        if (GetParam()) GTEST_SKIP() << "only the SSE2 walk is built here";
    }
#endif
};

INSTANTIATE_TEST_SUITE_P(Walks, SelectionWalkTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& walk) { return walk.param ? "Wide" : "Narrow"; });

TEST_P(SelectionWalkTest, ChangesChooseAsAScanDoes) {
    const uint32_t sizes[] = {1, 2, 3, 4, 5, 64, 65, 1000, 1377, 16, 17, 256, 257, 4097};
    const float thresholds[] = {0.0f, 0.01f};
    std::vector<uint64_t> nodes;
    std::mt19937 random(1234u);
    for (float threshold : thresholds) {
        const float specials[] = {0.0f,
                                  -0.0f,
                                  threshold,
                                  std::nextafter(threshold, kInf),
                                  std::nextafter(threshold, -kInf),
                                  0.25f,
                                  0.5f,
                                  1.0f,
                                  kInf,
                                  -kInf,
                                  kNaN,
                                  -1.0f,
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::denorm_min()};
        constexpr std::size_t kSpecials = sizeof(specials) / sizeof(specials[0]);
        auto draw = [&]() {
            uint32_t pick = random() % 4;
            if (pick == 0) return specials[random() % kSpecials];
            // Few distinct values, so that equal keys are common.
            if (pick == 1) return static_cast<float>(random() % 8) * 0.125f;
            return std::uniform_real_distribution<float>(-0.5f, 2.0f)(random);
        };
        for (uint32_t size : sizes) {
            std::vector<float> keys(size);
            for (float& key : keys) key = Clamped(draw(), threshold);
            SelectionTree tree(keys, nodes);
            ExpectAsScan(tree, keys, "built");
            const int rounds = std::min(4 * static_cast<int>(size) + 100, 1500);
            for (int round = 0; round < rounds; ++round) {
                const uint32_t pick = random() % 10;
                const uint32_t batch = pick < 2 ? 1 : pick < 9 ? 1 + random() % 12 : 2 * size + 20;
                const uint32_t near = random() % size;
                Scan scan = ScanOf(keys);
                // Every other batch is set without notes and settled from
                // the list of its groups, now and then with keys that may
                // not win.
                const bool listed = random() % 2 == 0;
                std::vector<uint64_t> groups;
                for (uint32_t change = 0; change < batch; ++change) {
                    uint32_t index = (near + random() % 40) % size;
                    if (random() % 4 == 0) index = random() % size;
                    // Often the leaf of the winner, so that it loses and the
                    // next best must be found.
                    if (change == 0 && scan.hasWinner && random() % 2 == 0) index = scan.best;
                    float value = draw();
                    if (!listed) {
                        keys[index] = Clamped(value, threshold);
                        tree.Changed(index, value, threshold);
                        continue;
                    }
                    const uint32_t may = random() % 5 == 0 ? 0u : 1u;
                    keys[index] = may != 0 ? Clamped(value, threshold) : -kInf;
                    tree.Set(index, value, threshold, may);
                    const uint64_t group = SelectionTree::GroupOf(index);
                    if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
                }
                if (listed) tree.SettleListed(groups.data(), static_cast<uint32_t>(groups.size()));
                SCOPED_TRACE(testing::Message() << "size " << size << " threshold " << threshold << " round "
                                                << round << " batch " << batch);
                ExpectAsScan(tree, keys, "changed");
                if (HasFatalFailure()) return;
            }
        }
    }
}

// The grid, the sweep and the broad phase's own walk over every pair find
// the same candidate list: exactly the pairs of overlapping boxes the test's
// all-pairs walk finds, in its order. So does the kept list of a scene that
// moves from one pass to the next.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "physics/BroadPhase.h"

namespace {

using Box = BroadPhase::Box;
using Method = BroadPhase::Method;

struct Scene {
    std::vector<Box> boxes;
    std::vector<uint32_t> wild;
    uint32_t firstStatic = 0;
};

// The all-pairs walk: first parties ascending (moving ones only), partners
// ascending, closed overlap on both axes; a wild entry pairs with everyone.
std::vector<uint64_t> AllPairs(const Scene& scene) {
    std::vector<bool> isWild(scene.boxes.size(), false);
    for (uint32_t w : scene.wild) isWild[w] = true;
    std::vector<uint64_t> pairs;
    for (uint32_t i = 0; i < scene.boxes.size() && i < scene.firstStatic; ++i) {
        for (uint32_t j = i + 1; j < scene.boxes.size(); ++j) {
            const Box& a = scene.boxes[i];
            const Box& b = scene.boxes[j];
            bool overlap = a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
            if (isWild[i] || isWild[j] || overlap) pairs.push_back((static_cast<uint64_t>(i) << 32) | j);
        }
    }
    return pairs;
}

// Runs both ways on the scene and checks them against the walk; answers the
// way the best choice took.
Method ExpectSameLists(const Scene& scene, const char* name) {
    const auto expected = AllPairs(scene);
    BroadPhase phase;
    std::vector<uint64_t> sweep, walk, best;
    phase.Find(scene.boxes, scene.wild, scene.firstStatic, sweep, Method::Sweep);
    EXPECT_EQ(phase.LastMethod(), Method::Sweep) << name;
    EXPECT_EQ(sweep, expected) << name;
    phase.Find(scene.boxes, scene.wild, scene.firstStatic, walk, Method::AllPairs);
    EXPECT_EQ(walk, expected) << name;
    // The same object twice: the scratch of one pass must not leak into the next.
    for (int round = 0; round < 2; ++round) {
        phase.Find(scene.boxes, scene.wild, scene.firstStatic, best);
        EXPECT_EQ(best, expected) << name << " round " << round;
    }
    return phase.LastMethod();
}

Box Around(double x, double y, double reach) { return {x - reach, x + reach, y - reach, y + reach}; }

// A grid of equal boxes, closer than their sides (the benchmark's fall), with
// three long static lines whose boxes cover the whole scene.
Scene FallingGrid(int count, double reach) {
    Scene scene;
    const int columns = 45;
    for (int i = 0; i < count; ++i) {
        double x = (i % columns) * 12.0 + ((i / columns) % 2 == 1 ? 1.0 : 0.0);
        scene.boxes.push_back(Around(x, 40.0 + (i / columns) * 12.0, reach));
    }
    scene.firstStatic = static_cast<uint32_t>(scene.boxes.size());
    scene.boxes.push_back(Around(270.0, 0.0, 300.0));
    scene.boxes.push_back(Around(0.0, 300.0, 320.0));
    scene.boxes.push_back(Around(540.0, 300.0, 320.0));
    return scene;
}

TEST(BroadPhase, GridFindsThePairsOfTheWalkOnAFallingGrid) {
    // 8.334 reaches past the diagonal neighbour on the offset rows, 6.0
    // touches the next column exactly, 5.0 meets nobody.
    for (double reach : {8.33416667, 6.0, 5.0}) {
        for (int count : {100, 2000}) {
            Scene scene = FallingGrid(count, reach);
            EXPECT_EQ(ExpectSameLists(scene, "falling grid"), Method::Grid) << reach << " " << count;
        }
    }
}

// Boxes that meet exactly on the grid's cell lines (sides of 1 on integer
// places), at corners, and boxes of zero size on top of one another.
TEST(BroadPhase, ExactTouchesOnCellLinesAreFound) {
    Scene scene;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) scene.boxes.push_back({double(x), double(x + 1), double(y), double(y + 1)});
    }
    for (int i = 0; i < 30; ++i) scene.boxes.push_back({5.0, 5.0, double(i % 7), double(i % 7)});
    scene.firstStatic = static_cast<uint32_t>(scene.boxes.size() - 10);
    EXPECT_EQ(ExpectSameLists(scene, "cell lines"), Method::Grid);
}

// Random scenes: sizes from specks to boxes larger than the scene, statics
// at the end, wild entries anywhere, several densities.
TEST(BroadPhase, RandomScenesGiveTheWalksList) {
    std::mt19937 random(29);
    auto uniform = [&random](double low, double high) {
        return low + (high - low) * static_cast<double>(random() % 1000000u) / 1000000.0;
    };
    int grids = 0;
    for (int round = 0; round < 60; ++round) {
        Scene scene;
        const int count = 1 + static_cast<int>(random() % 700u);
        const double area = round % 2 == 0 ? uniform(10.0, 300.0) : uniform(10.0, 3000.0);
        const int bigEvery = 5 + static_cast<int>(random() % 200u);
        for (int i = 0; i < count; ++i) {
            double reach = i % bigEvery == 3 ? uniform(50.0, 5000.0) : uniform(0.0, 12.0);
            scene.boxes.push_back(Around(uniform(-area, area), uniform(-area * 0.3, area), reach));
        }
        for (int i = 0; i < count; ++i) {
            if (random() % 97u == 5u) scene.wild.push_back(static_cast<uint32_t>(i));
        }
        for (uint32_t w : scene.wild) scene.boxes[w] = {0.0, 0.0, 0.0, 0.0};
        scene.firstStatic = static_cast<uint32_t>(count - static_cast<int>(random() % (count / 3 + 1u)));
        const Method best = ExpectSameLists(scene, "random");
        if (best == Method::Grid) ++grids;
        // A few entries are walked pair by pair.
        EXPECT_EQ(best == Method::AllPairs, count < 64) << count;
    }
    // The denser half of the rounds suits the grid.
    EXPECT_GT(grids, 25);
}

// Where the grid gives way: a sparse scene (two clusters far apart), many
// big boxes, every entry wild, no entry.
TEST(BroadPhase, SparseOrUnevenScenesGoToTheSweepWithTheSameList) {
    Scene sparse;
    for (int i = 0; i < 50; ++i) {
        sparse.boxes.push_back(Around(i * 3.0, 0.0, 2.0));
        sparse.boxes.push_back(Around(1e7 + i * 3.0, 1e7, 2.0));
    }
    sparse.firstStatic = 100;
    EXPECT_EQ(ExpectSameLists(sparse, "sparse"), Method::Sweep);

    Scene uneven;
    for (int i = 0; i < 300; ++i) uneven.boxes.push_back(Around(i * 1.0, 0.0, i % 3 != 0 ? 0.5 : 40.0));
    uneven.firstStatic = 300;
    EXPECT_EQ(ExpectSameLists(uneven, "many big"), Method::Sweep);

    Scene allWild;
    for (uint32_t i = 0; i < 5; ++i) {
        allWild.boxes.push_back({0.0, 0.0, 0.0, 0.0});
        allWild.wild.push_back(i);
    }
    allWild.firstStatic = 4;
    ExpectSameLists(allWild, "all wild");

    ExpectSameLists(Scene{}, "empty");
}

// Passes over a scene that rests, creeps, has an entry jump away, gains and
// loses entries, turns one static, has a wild entry, and falls as a whole:
// every pass's kept list is Find's, and each way of using it is taken.
TEST(BroadPhase, KeptListsAreFindsListsWhileTheSceneMoves) {
    std::mt19937 random(7);
    auto jiggle = [&random](double most) { return most * (static_cast<double>(random() % 2001u) / 1000.0 - 1.0); };
    struct Body {
        double x, y, reach;
    };
    std::vector<Body> bodies;
    for (int i = 0; i < 300; ++i) bodies.push_back({(i % 20) * 9.5 + (i / 20 % 2) * 2.0, (i / 20) * 9.4, 5.0 + (i % 3)});
    // Two long statics at the end, as a level's lands are.
    auto scene = [&bodies](uint32_t statics) {
        Scene made;
        for (const Body& body : bodies) made.boxes.push_back(Around(body.x, body.y, body.reach));
        made.firstStatic = static_cast<uint32_t>(bodies.size()) - statics;
        return made;
    };
    BroadPhase kept;
    int uses[3] = {0, 0, 0};
    for (int pass = 0; pass < 160; ++pass) {
        const int phase = pass / 20;
        if (phase == 0) {
            // Resting: nothing moves.
        } else if (phase == 1 || phase == 3) {
            // Creeping: a few entries move a little, one jumps across.
            for (int k = 0; k < 6; ++k) {
                Body& body = bodies[random() % bodies.size()];
                body.x += jiggle(1.5);
                body.y += jiggle(1.5);
            }
            if (pass % 5 == 0) bodies[random() % bodies.size()].x += 60.0;
            // Two neighbours leave their grown boxes together.
            if (pass % 3 == 0) {
                const std::size_t i = random() % (bodies.size() - 1);
                bodies[i].y += 2.5;
                bodies[i + 1].y += 2.5;
            }
        } else if (phase == 2) {
            // Entries come and go, and one grows.
            if (pass % 3 == 0) bodies.push_back({jiggle(100.0), jiggle(100.0), 4.0});
            if (pass % 4 == 1) bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(random() % bodies.size()));
            bodies[pass % bodies.size()].reach += 3.0;
        } else {
            // Falling together.
            for (Body& body : bodies) body.y -= 2.0 + 0.1 * (pass % 20);
        }
        Scene now = scene(pass % 40 == 30 ? 3u : 2u);
        if (pass == 75) {
            now.wild.push_back(17);
            now.boxes[17] = {0.0, 0.0, 0.0, 0.0};
        }
        BroadPhase fresh;
        std::vector<uint64_t> expected, found;
        fresh.Find(now.boxes, now.wild, now.firstStatic, expected);
        kept.FindKept(now.boxes, now.wild, now.firstStatic, found);
        ASSERT_EQ(found, expected) << "pass " << pass;
        ++uses[static_cast<int>(kept.LastReuse())];
    }
    using Reuse = BroadPhase::Reuse;
    EXPECT_GT(uses[static_cast<int>(Reuse::Whole)], 20);
    EXPECT_GT(uses[static_cast<int>(Reuse::Mended)], 10);
    EXPECT_GT(uses[static_cast<int>(Reuse::None)], 10);
}

}  // namespace

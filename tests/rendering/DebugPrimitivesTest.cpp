/*
 * Checks the line lists that Graphics builds for debug arrows, boxes, grids and corner marks. The
 * builders are static and return pairs of end points, so the tests compare plain numbers and draw
 * nothing. The tests index into the lists, so the order of the lines is checked as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rendering/Graphics.h"

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(DebugPrimitives, ArrowHeadsPointBackFromTheTip) {
    auto lines = Graphics::ArrowLines(Vector3(0, 0, 0), Vector3(3, 0, 0));
    ASSERT_EQ(lines.size(), 3u);
    // The head strokes are one unit long and lie 0.5235988 rad (30 degrees) off the shaft, ending
    // near (2.134, -0.5) and (2.134, 0.5).
    const float c = std::cos(0.5235988f);
    const float s = std::sin(0.5235988f);
    ExpectNear(lines[1].second, Vector3(3 - c, -s, 0));
    ExpectNear(lines[2].second, Vector3(3 - c, s, 0));
    // A zero-length arrow collapses to its tip.
    for (const auto& [p, q] : Graphics::ArrowLines(Vector3(1, 2, 3), Vector3(1, 2, 3))) {
        ExpectNear(p, Vector3(1, 2, 3));
        ExpectNear(q, Vector3(1, 2, 3));
    }
}

TEST(DebugPrimitives, BoxCornersTurnAboutTheCentre) {
    auto lines = Graphics::BoxLines(2, 1, 90, Vector3(10, 0, 0));
    ASSERT_EQ(lines.size(), 4u);
    // 2 and 1 are half sizes: the corner (-2, -1) turned by 90 degrees becomes (1, -2), then moves
    // by 10 in x.
    ExpectNear(lines[0].first, Vector3(11, -2, 0));
    ExpectNear(lines[1].first, Vector3(11, 2, 0));
    ExpectNear(lines[3].second, lines[0].first);
}

TEST(DebugPrimitives, GridStopsInsideItsHalfSizeAndRefusesBadSpacing) {
    struct Case {
        float size;
        float spacing;
        std::size_t lines;
    };
    const Case cases[] = {
        {10, 5, 6},   // -5, 0, 5 each way
        {10, 4, 6},   // -5, -1, 3: the last line inside the half size
        {10, 0, 0},   // no spacing: nothing instead of an endless loop
        {10, -2, 0},
        {10, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        auto lines = Graphics::GridLines(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(), c.size, c.size, c.spacing);
        EXPECT_EQ(lines.size(), c.lines) << c.spacing;
    }
    auto lines = Graphics::GridLines(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(), 10, 10, 4);
    // The third line sits at -5 + 2 x 4 = 3.
    ExpectNear(lines[2].first, Vector3(3, 5, 0));
}

TEST(DebugPrimitives, CornerMarksPointIntoTheEnlargedBox) {
    auto lines = Graphics::CornerMarkLines(100, 50, 0, Vector3(0, 0, 0));
    ASSERT_EQ(lines.size(), 8u);
    // The half sizes 100 and 50 each grow by 25, giving 125 and 75.
    ExpectNear(lines[0].first, Vector3(-125, -75, 0));
    ExpectNear(lines[0].second, Vector3(-125, -75 + 38.5f, 0));
    ExpectNear(lines[1].second, Vector3(-125 + 38.5f, -75, 0));
    ExpectNear(lines[4].second, Vector3(125, 75 - 38.5f, 0));
}

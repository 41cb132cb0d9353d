#include <gtest/gtest.h>

#include <algorithm>

#include "engine/PlayTestSupport.h"

namespace {

// Sky on the shipped files: its ground strip ends in cliffs.
class LevelEnds : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Assets/Directives", "Data"});
        CopyShippedShapeFiles(scratch);
        StartOnScratch(engine, scratch, &pad);
    }
};

// The pelican flown down and to the left from its pod meets the cliff at the
// strip's end and stays on the ground's side of it: it never gets under the
// ground, where its camera would face the ground from below.
TEST_F(LevelEnds, ThePelicanStaysOverSkysGroundPastItsEnd) {
    Go("Sky");
    engine.RunFrame();
    ASSERT_TRUE(RunUntil([&] { return Player() != nullptr && Player()->HasFlag(ObjectFlags::Active); }, 900));
    pad.leftStickX = -23000;
    pad.leftStickY = -23000;
    float leftmost = Player()->m_position.x;
    float lowest = Player()->m_position.y;
    for (int frame = 0; frame < 700 && Player() != nullptr; ++frame) {
        engine.RunFrame();
        leftmost = std::min(leftmost, Player()->m_position.x);
        lowest = std::min(lowest, Player()->m_position.y);
    }
    pad = RawPadState{};
    EXPECT_LT(leftmost, -900.0f) << "the pelican reached the strip's end, at " << leftmost;
    EXPECT_GT(leftmost, -1200.0f) << "and the cliff stopped it";
    EXPECT_GT(lowest, -80.0f) << "it stayed over the ground";
}

}  // namespace

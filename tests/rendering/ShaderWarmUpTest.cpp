#include <gtest/gtest.h>

#include "engine/PlayTestSupport.h"
#include "logic/GameStateManager.h"
#include "rendering/DrawVariants.h"
#include "screens/OverlayList.h"

namespace {

// Meadow in the running game, entered as the menu enters a level: behind the
// loading screen. The frame that reads the level draws it under the loading
// screen, and with it every draw state the level uses, so that none is first
// met (and built by the driver) once the level shows.
class ShaderWarmUp : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
        CopyShippedShapeFiles(scratch);
        drawvariants::SetCounting(true);
        StartOnScratch(engine, scratch, &pad);
        engine.GetGameStateManager().ScanLevels();
        engine.RunFrame();
    }
    void TearDown() override {
        drawvariants::SetCounting(false);
        PlayFixture::TearDown();
    }
};

TEST_F(ShaderWarmUp, PlayingMeadowMeetsNoDrawStateTheFrameUnderTheLoadingScreenDidNotBuild) {
    LevelState* meadow = engine.GetGameStateManager().FindLevel("Meadow");
    ASSERT_NE(meadow, nullptr);
    auto load = MakeMessage<MsgLoadLevel>();
    load.level = meadow->GetIndex();
    engine.Bus().Broadcast(load);
    const uint64_t before = drawvariants::Count();
    ASSERT_TRUE(RunUntil([&] { return LevelName() == "Meadow"; }, 900));
    EXPECT_TRUE(Logic().Overlays().LoadingShown()) << "the level's first frame is under the loading screen";
    const uint64_t read = drawvariants::Count();
    EXPECT_GT(read, before) << "the level's own states were met in the frame that read it";
    ASSERT_TRUE(RunUntil([&] { return !Logic().Overlays().LoadingShown(); }, 300));
    // The frog out of its pod and along the level: the pods, the balls it
    // takes, the poles and their particles come into view.
    pad.leftStickX = 32767;
    Frames(600);
    pad = RawPadState{};
    EXPECT_EQ(read, drawvariants::Count());
}

}  // namespace

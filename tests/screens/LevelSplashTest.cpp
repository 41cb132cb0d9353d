/*
 * Takes one level title card through two showings, a fade in, a fade out and a reset. The test
 * puts its own images in the card's map, sets the fields the card works from, and drives the fade
 * with fixed steps of 0.016 seconds. Each stage starts from the state the one before left, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/SaveFile.h"
#include "data/ScreenTestSupport.h"
#include "engine/GameEngine.h"
#include "rendering/Graphics.h"
#include "rendering/UIQuad.h"
#include "screens/LevelSplash.h"

namespace {

// Walks the linked list of quads, so letters that were not given back show up as a higher count.
int LiveUiQuads(Graphics& graphics) {
    int count = 0;
    for (UIQuad* quad = graphics.UiQuadHead(); quad != nullptr; quad = quad->m_next) ++count;
    return count;
}

TEST(LevelSplash, SpellsTheNameWithLetterImagesShowsItsMedalsAndFades) {
    GameEngine engine;
    FakeTextures textures(engine);
    LevelSplash splash(engine);
    UIQuad images[13];
    const char* names[] = {"TrippyforestA", "VegasA", "HauntedmansionA", "LevelCompleteMedalA", "PerfectionMedalA",
                           "ChallengeMedalA", "ZepaballMedalA", "TimeMedalA", "GraymedalA", "GraymedalB",
                           "GraymedalC", "GraymedalD", "GraymedalE"};
    // The map holds pointers into the local array, so the images must stay alive while the card
    // uses them.
    for (int i = 0; i < 13; ++i) splash.m_images.emplace(names[i], &images[i]);
    splash.m_fadeTime = 0.5f;
    splash.m_wordScale[0] = 30.0f;
    splash.m_wordScale[1] = 50.0f;
    splash.m_wordPos = Vector3{0.0f, 150.0f, 0.0f};
    // Saved before Show: medal type 0 makes the level-complete image take the place of GraymedalA,
    // while the medals not won keep their grey images.
    engine.GetSaveFile().AddMedal("Me ow#", 0);

    // '#' has no letter image: the title shows without it, and nothing ends.
    testing::internal::CaptureStdout();
    splash.SetLevelName("Me ow#");
    splash.Show();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("#.png"), std::string::npos) << console;
    ASSERT_EQ(splash.m_words.size(), 1u);
    const Word& title = splash.m_words.front();
    // Six characters give five quads, since '#' is dropped from the letters but kept in the name.
    // The space becomes '_', which has an image of its own at index 2.
    EXPECT_EQ(title.m_quads.size(), 5u);
    EXPECT_EQ(title.m_name, "Me_ow#");
    EXPECT_EQ(title.m_quads[2]->m_texture->m_path, "Assets/UI/_.png");
    EXPECT_FLOAT_EQ(title.m_halfWidth, 150.0f);
    EXPECT_TRUE(splash.FindImage("LevelCompleteMedalA")->m_visible);
    EXPECT_FALSE(splash.FindImage("GraymedalA")->m_visible);
    EXPECT_TRUE(splash.FindImage("GraymedalB")->m_visible);
    EXPECT_FALSE(splash.FindImage("PerfectionMedalA")->m_visible);
    EXPECT_TRUE(splash.FindImage("TrippyforestA")->m_visible);
    EXPECT_FALSE(splash.FindImage("VegasA")->m_visible);

    // A second card gives the first one's letters back.
    const int quads = LiveUiQuads(engine.GetGraphics());
    splash.Show();
    EXPECT_EQ(LiveUiQuads(engine.GetGraphics()), quads);

    int frames = 0;
    // A step adds 0.016 / 0.5 = 0.032, so 31 steps reach 0.992 and the 32nd completes the fade.
    // The limit of 100 ends the loop if the alpha stands still.
    while (splash.m_alpha < 1.0f && frames < 100) {
        splash.Update(0.016f);
        ++frames;
    }
    EXPECT_EQ(frames, 32);
    splash.m_fadingIn = false;
    // From 1, 31 steps leave 0.008 and the 32nd would pass below 0, so the alpha has to stop
    // there.
    for (int i = 0; i < 32; ++i) splash.Update(0.016f);
    EXPECT_FLOAT_EQ(splash.m_alpha, 0.0f);

    // A fade time of 0 is a cut, never a division by zero.
    splash.m_fadeTime = 0.0f;
    splash.m_fadingIn = true;
    splash.Update(0.016f);
    EXPECT_FLOAT_EQ(splash.m_alpha, 1.0f);
    splash.Reset();
    EXPECT_FALSE(splash.m_shown);
}

}  // namespace

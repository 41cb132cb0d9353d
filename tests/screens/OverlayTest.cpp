/*
 * Checks how overlays take in images, words, number patches and credit layers: the unique names
 * they give, the copies they keep, and how position, size and visibility reach the quads
 * underneath. References returned by an add are compared after a further add, because callers may
 * hold on to them.
 */
#include <gtest/gtest.h>

#include "engine/GameEngine.h"
#include "rendering/Texture.h"
#include "rendering/UIQuad.h"
#include "screens/Credits.h"
#include "screens/NumberPatch.h"
#include "screens/Overlay.h"

namespace {

TEST(Overlay, ImagesAreNamedAfterTheirTextureWithAFreeLetter) {
    GameEngine engine;
    Overlay overlay(engine);
    Texture play;
    play.m_name = "play";
    UIQuad quads[3];
    for (UIQuad& quad : quads) quad.m_texture = &play;
    EXPECT_EQ(overlay.AddImage(&quads[0]), "playA");
    EXPECT_EQ(overlay.AddImage(&quads[1]), "playB");
    // Letters are chosen by what is free, not by how many images there are. One image is left
    // here, so a plain count would give playB, which is still taken.
    overlay.m_images.erase("playA");
    EXPECT_EQ(overlay.AddImage(&quads[2]), "playA");
    UIQuad bare;
    // With no texture the base name is empty and only the letter remains.
    EXPECT_EQ(overlay.AddImage(&bare), "A");
}

TEST(Overlay, WordsAndPatchesAreCopiesUnderUniqueNames) {
    GameEngine engine;
    Overlay overlay(engine);
    UIQuad quad;
    quad.m_width = 8;
    Word word;
    word.m_name = "Go";
    word.m_quads = {&quad};
    Word& first = overlay.AddWord(word);
    Word& second = overlay.AddWord(word);
    EXPECT_EQ(first.m_name, "GoA");
    EXPECT_EQ(second.m_name, "GoB");
    EXPECT_EQ(first.m_halfWidth, 8.0f);  // bounds fitted on adding, a quad reaching one scale out
    // The letter goes on the stored copy, so the caller's word can be added again under its plain
    // name.
    EXPECT_EQ(word.m_name, "Go");
    EXPECT_EQ(&overlay.m_words.front(), &first);  // earlier words stay put

    NumberPatch patch;
    EXPECT_EQ(overlay.AddNumberPatch(patch).m_name, "NumbersA");
    EXPECT_EQ(overlay.AddNumberPatch(patch).m_name, "NumbersB");
}

TEST(NumberPatch, PositionAndSizeReachEveryDigit) {
    UIQuad digits[2];
    NumberPatch patch;
    patch.m_digits = {&digits[0], &digits[1]};
    patch.SetPosition(5, 6, 0.5f);
    // The arguments are half extents: 10 by 4 gives digits of 20 by 8, while m_halfWidth keeps the
    // 10.
    patch.SetSize(10, 4);
    for (const UIQuad& digit : digits) {
        EXPECT_EQ(digit.m_x, 5.0f);
        EXPECT_EQ(digit.m_y, 6.0f);
        EXPECT_EQ(digit.m_depth, 0.5f);
        EXPECT_EQ(digit.m_width, 20.0f);
        EXPECT_EQ(digit.m_height, 8.0f);
    }
    EXPECT_EQ(patch.m_halfWidth, 10.0f);
}

TEST(Credits, LayersAreAppendedEmptyAndHideWithTheScreen) {
    GameEngine engine;
    Credits credits(engine);
    UIQuad quad;
    Word line;
    line.m_quads = {&quad};
    CreditLayer& layer = credits.AddLayer();
    layer.AddChild(line, true, false);
    // The second layer must start without the first one's child, and adding it must not move the
    // first.
    EXPECT_EQ(credits.AddLayer().m_children.size(), 0u);
    EXPECT_EQ(&credits.m_layers.front(), &layer);
    credits.SetVisible(false);
    // Hiding passes from the screen through its layer and the child word down to the quad.
    EXPECT_FALSE(quad.m_visible);
    EXPECT_FALSE(credits.HasFlag(ObjectFlags::Visible));
    EXPECT_TRUE(credits.m_persistent);
}

}  // namespace

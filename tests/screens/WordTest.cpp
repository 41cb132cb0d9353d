#include <gtest/gtest.h>

#include "rendering/UIQuad.h"
#include "screens/Word.h"

namespace {

UIQuad MakeQuad(float x, float y, float depth, float width, float height) {
    UIQuad quad;
    quad.m_x = x;
    quad.m_y = y;
    quad.m_depth = depth;
    quad.m_width = width;
    quad.m_height = height;
    return quad;
}

TEST(Word, BoundsReachOneFullScaleFromEachQuadOfTheWordAndOfItsNestedAndLinkedWords) {
    UIQuad left = MakeQuad(-10, 0, 0.2f, 20, 10);  // x -30..10, y -10..10
    UIQuad right = MakeQuad(30, 10, 0.6f, 20, 10);  // x 10..50, y 0..20
    Word word;
    word.m_z = 0.7f;
    word.m_quads = {&left, &right};
    word.ComputeBounds(false);
    EXPECT_EQ(word.m_x, 10.0f);
    EXPECT_EQ(word.m_y, 5.0f);
    EXPECT_FLOAT_EQ(word.m_z, 0.7f);  // the depth is the word's own
    EXPECT_EQ(word.m_halfWidth, 0.0f);  // the size only when asked
    word.ComputeBounds(true);
    EXPECT_EQ(word.m_halfWidth, 40.0f);
    EXPECT_EQ(word.m_halfHeight, 15.0f);

    // One of scale 40 x 20 at (10, 5) has size (40, 20) and centre (10, 5).
    UIQuad single = MakeQuad(10, 5, 0, 40, 20);
    Word one;
    one.m_quads = {&single};
    one.ComputeBounds(true);
    EXPECT_EQ(one.m_halfWidth, 40.0f);
    EXPECT_EQ(one.m_halfHeight, 20.0f);
    EXPECT_EQ(one.m_x, 10.0f);

    UIQuad far = MakeQuad(100, 0, 0, 10, 1);
    Word linked;
    linked.m_quads = {&far};
    Word holder;
    holder.AddChild(word, false, false);
    holder.AddChild(linked, false, true);
    holder.ComputeBounds(true);
    EXPECT_EQ(holder.m_x, 40.0f);  // -30 .. 110
    EXPECT_EQ(holder.m_halfWidth, 70.0f);
}

TEST(Word, SetSizeLaysTheQuadsOutAsATouchingRowAroundTheSameCentre) {
    UIQuad quads[3] = {MakeQuad(0, 0, 0, 10, 10), MakeQuad(50, 0, 0, 10, 10), MakeQuad(90, 0, 0, 10, 10)};
    Word word;
    word.m_quads = {&quads[0], &quads[1], &quads[2]};
    word.ComputeBounds(true);
    const float centreX = word.m_x, centreY = word.m_y;
    word.SetSize(word.m_halfWidth + 30.0f, word.m_halfHeight + 4.0f);
    EXPECT_EQ(quads[0].m_width, 20.0f);  // a third of the width change each
    EXPECT_EQ(quads[0].m_height, 14.0f);  // the whole height change each
    EXPECT_FLOAT_EQ(quads[1].m_x - quads[0].m_x, 20.0f);
    EXPECT_FLOAT_EQ(quads[2].m_x - quads[1].m_x, 20.0f);
    word.ComputeBounds(false);
    EXPECT_FLOAT_EQ(word.m_x, centreX);
    EXPECT_FLOAT_EQ(word.m_y, centreY);
}

// Two pages hold the same images: when one page slides them away, a word
// nested in the other is re-laid where its images are, not where they were.
TEST(Word, SetSizeKeepsImagesThatAnotherWordMovedWhereTheyAre) {
    // A touching row, as a word's letters stand.
    UIQuad quads[2] = {MakeQuad(0, 0, 0, 10, 10), MakeQuad(10, 0, 0, 10, 10)};
    Word source;
    source.m_quads = {&quads[0], &quads[1]};
    Word page;
    Word* nested = page.AddChild(source, true, false);
    Word sharer;
    sharer.m_quads = source.m_quads;
    sharer.ComputeBounds(true);
    sharer.Move(-800.0f, 30.0f, 0.0f);
    nested->SetSize(nested->m_halfWidth, nested->m_halfHeight);
    EXPECT_FLOAT_EQ(quads[0].m_x, -800.0f);
    EXPECT_FLOAT_EQ(quads[1].m_x, -790.0f);
    EXPECT_FLOAT_EQ(quads[0].m_y, 30.0f);
    // The page's squish re-lays its nested word the same way.
    page.ComputeBounds(true);
    page.Squish(page.m_halfWidth + 40.0f, page.m_halfHeight);
    page.Squish(page.m_halfWidth - 40.0f, page.m_halfHeight);
    EXPECT_NEAR(quads[0].m_x, -800.0f, 0.01f);
    EXPECT_NEAR(quads[1].m_x, -790.0f, 0.01f);
}

TEST(Word, SquishChangesTheQuadsByTheOppositeOfTheSizeAndKeepsTheCentre) {
    UIQuad quad = MakeQuad(5, 5, 0, 40, 20);
    Word word;
    word.m_quads = {&quad};
    word.ComputeBounds(true);
    word.Squish(word.m_halfWidth, word.m_halfHeight);
    EXPECT_EQ(quad.m_width, 40.0f);
    word.Squish(50.0f, 20.0f);
    EXPECT_EQ(quad.m_width, 30.0f);
    word.Squish(35.0f, 20.0f);
    EXPECT_EQ(quad.m_width, 45.0f);  // the first scale minus the total change of the size
    EXPECT_EQ(quad.m_x, 5.0f);
    word.MoveTo(0, 0, 0);
    EXPECT_EQ(quad.m_x, 0.0f);
    word.SetAlpha(0.25f);
    EXPECT_EQ(quad.m_alpha, 0.25f);
}

TEST(Word, AWordWithNothingInItKeepsItsBox) {
    Word word;
    word.m_x = 3;
    word.m_halfWidth = 4;
    word.ComputeBounds(true);
    EXPECT_EQ(word.m_x, 3.0f);
    EXPECT_EQ(word.m_halfWidth, 4.0f);
}

TEST(Word, VisibilityReachesQuadsChildrenAndLinksEvenWhenLinksLoop) {
    UIQuad a = MakeQuad(0, 0, 0, 1, 1);
    UIQuad b = MakeQuad(0, 0, 0, 1, 1);
    Word first;
    first.m_quads = {&a};
    Word second;
    second.m_quads = {&b};
    first.AddChild(second, false, true);
    second.AddChild(first, false, true);
    Word* nested = first.AddChild(second, false, false);
    first.SetVisible(false);
    EXPECT_FALSE(a.m_visible);
    EXPECT_FALSE(b.m_visible);
    EXPECT_FALSE(second.m_visible);
    EXPECT_FALSE(nested->m_visible);
    second.SetVisible(true);
    EXPECT_TRUE(a.m_visible);
}

TEST(Word, UniqueChildrenTakeTheNextFreeLetter) {
    Word line;
    line.m_name = "Line";
    Word layer;
    EXPECT_EQ(layer.AddChild(line, true, false)->m_name, "LineA");
    EXPECT_EQ(layer.AddChild(line, true, false)->m_name, "LineB");
    EXPECT_EQ(layer.AddChild(line, false, false)->m_name, "Line");
    // A child may be copied into its own parent.
    Word& first = layer.m_children.front();
    EXPECT_EQ(layer.AddChild(first, true, false)->m_name, "LineAA");
    // Past 'Z' the suffix goes on with single characters, so that a stored
    // name read back (its last character dropped) names the same element.
    int taken = 0;
    EXPECT_EQ(Word::UniqueName("N", [&taken](const std::string&) { return taken++ < 26; }), "N[");
    taken = 0;
    EXPECT_EQ(Word::UniqueName("N", [&taken](const std::string&) { return taken++ < 62; }), "N~A");
}

}  // namespace

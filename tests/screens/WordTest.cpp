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

TEST(Word, BoundsEncloseTheQuadsAndTheNestedAndLinkedWords) {
    UIQuad left = MakeQuad(-10, 0, 0.2f, 20, 10);  // x -20..0, y -5..5
    UIQuad right = MakeQuad(30, 10, 0.6f, 20, 10);  // x 20..40, y 5..15
    Word word;
    word.m_quads = {&left, &right};
    word.ComputeBounds(false);
    EXPECT_EQ(word.m_x, 10.0f);
    EXPECT_EQ(word.m_y, 5.0f);
    EXPECT_FLOAT_EQ(word.m_z, 0.4f);
    EXPECT_EQ(word.m_halfWidth, 0.0f);  // the size only when asked
    word.ComputeBounds(true);
    EXPECT_EQ(word.m_halfWidth, 30.0f);
    EXPECT_EQ(word.m_halfHeight, 10.0f);

    Word linked;
    linked.m_x = 100;
    linked.m_halfWidth = 10;
    linked.m_halfHeight = 1;
    Word holder;
    holder.AddChild(word, false, false);
    holder.AddChild(linked, false, true);
    holder.ComputeBounds(true);
    EXPECT_EQ(holder.m_x, 45.0f);  // -20 .. 110
    EXPECT_EQ(holder.m_halfWidth, 65.0f);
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
    int taken = 0;
    const std::string name = Word::UniqueName("N", [&taken](const std::string&) { return taken++ < 26; });
    EXPECT_EQ(name, "N26");
}

}  // namespace

/*
 * Drives two collection tools through simulated mouse input in a full editor session, then checks
 * the objects they leave in the level. The row test compares world positions with the cursor
 * positions returned while drawing; the land test compares window pixels read before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/tools/CollectionShapeTool.h"
#include "objects/LineCollection.h"
#include "physics/LineShape.h"
#include "world/ZepaBall.h"


// A ball row drawn with two clicks lays balls along the line at the
// separation, the copies following the gizmo as it is drawn.
TEST(CollectionTools, ABallRowFollowsTheLineGizmo) {
    EditorSession session;
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("Line"));
    auto* tool = dynamic_cast<CollectionShapeTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    auto* row = dynamic_cast<LineCollection*>(tool->CurrentObject());
    ASSERT_NE(row, nullptr);
    const Vector4 from = session.CursorAt(300, 400);
    session.Click(1);
    const Vector4 to = session.CursorAt(700, 400);
    EXPECT_GT(row->GetChildren().size(), 2u);
    session.Click(1);
    EXPECT_FALSE(tool->IsPlacing());
    const std::vector<Object*>& balls = row->GetChildren();
    ASSERT_GT(balls.size(), 2u);
    EXPECT_NEAR(balls[0]->m_position.x, from.x, 1.0f);
    const float step = balls[1]->m_position.x - balls[0]->m_position.x;
    // Neighbouring centres lie one ball width plus a gap of 50 units apart, so the expected step
    // follows the ball's size.
    EXPECT_NEAR(step, balls[0]->GetWidth() + 50.0f, 0.1f);
    EXPECT_EQ(dynamic_cast<ZepaBall*>(balls[0]) != nullptr, true);
    EXPECT_NEAR(row->GetLine()->m_end.x, to.x, 1.0f);
}

TEST(CollectionTools, AClosedOutlineMakesATexturedLand) {
    EditorSession session;
    session.OpenEditor();
    // Must be read before drawing starts, so that the land accounts for the difference.
    const EditorPicture before = DrawEditorPicture(session.engine);
    Object* land = session.DrawWith("Land", {{400, 300}, {800, 300}, {800, 600}, {400, 600}});
    ASSERT_NE(land, nullptr);
    Tool* tool = session.Box().CurrentTool();
    ASSERT_EQ(tool->m_toolPath, "Geometry/Land");
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_FALSE(land->m_disabled);
    const EditorPicture after = DrawEditorPicture(session.engine);
    // Differs counts rows from the bottom: in a window 1080 high, 630 is row 449 from the top,
    // inside the outline's 300 to 600.
    EXPECT_TRUE(after.Differs(before, 600, 1080 - 450));
    EXPECT_NEAR(land->GetDepth(), 750.0f, 0.01f);
}

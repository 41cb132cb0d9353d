#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "logic/CameraType.h"
#include "logic/StaticCamera.h"
#include "rendering/Camera.h"

namespace {

constexpr uint16_t kKeyQ = 113;

Camera* ActiveCamera(GameEngine& engine) {
    auto camera = MakeMessage<MsgGetCamera>();
    engine.Bus().Broadcast(camera);
    return camera.camera;
}

}  // namespace

// "UpdateOffset" pressed on a selected object holds it before the camera
// until a click, then puts it back and ends the selection; the next object
// placed follows the cursor, not the camera.
TEST(EditorFaults, UpdateOffsetOnASelectedObjectEndsWithStop) {
    ProbeSession probe(ToolFlags::Model | ToolFlags::GroundSnapping, "Default");
    Interactable* prop = probe.PlaceAndSelect(600, 400);
    ASSERT_NE(prop, nullptr);
    const Vector4 placed = prop->m_position;
    ASSERT_TRUE(probe.Press("UpdateOffset"));
    probe.session.Frames(2);
    EXPECT_GT((prop->m_position - placed).Length(), 1.0f);
    probe.session.Click(1);
    EXPECT_FALSE(probe.tool->IsSelected());
    EXPECT_LT((prop->m_position - placed).Length(), 0.01f);
    EXPECT_TRUE(probe.Shown(2, "UpdateOffset"));

    probe.tool->Init();
    Object* next = probe.tool->CurrentObject();
    ASSERT_NE(next, nullptr);
    const Vector4 at = probe.session.CursorAt(700, 500);
    probe.session.Frames(1);
    EXPECT_LT((next->m_position - at).Length(), 0.01f);
}

// Leaving edit mode brings a cut camera back with its zoom and roll.
TEST(EditorFaults, LeavingEditModeKeepsACutCamerasZoomAndAngle) {
    EditorSession session;
    auto cut = MakeMessage<MsgSwitchCamera>();
    cut.cameraType = CameraType::Cut;
    cut.x = 100.0f;
    cut.y = 50.0f;
    cut.z = 1500.0f;
    cut.zoom = 300.0f;
    cut.angle = 15.0f;
    session.engine.Bus().Broadcast(cut);
    session.Frames(1);
    auto* before = dynamic_cast<StaticCamera*>(ActiveCamera(session.engine));
    ASSERT_NE(before, nullptr);
    ASSERT_FLOAT_EQ(before->m_zoom, 300.0f);
    session.OpenEditor();
    session.Frames(2);
    session.OpenEditor();
    session.Frames(1);
    ASSERT_FALSE(session.engine.EditMode());
    auto* after = dynamic_cast<StaticCamera*>(ActiveCamera(session.engine));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetType(), CameraType::Cut);
    EXPECT_FLOAT_EQ(after->m_zoom, 300.0f);
    EXPECT_FLOAT_EQ(after->m_rollAngle, 15.0f);
}

// A tool started and left without placing leaves nothing in the level, by
// another tool's button, by leaving edit mode or by a right click.
TEST(EditorFaults, ALeftToolLeavesNoObjectBehind) {
    EditorSession session;
    session.OpenEditor();
    const std::size_t balls = session.LiveOfType(ObjectType::ZepaBall).size();
    const std::size_t rows = session.LiveOfType(ObjectType::LineCollection).size();
    const std::size_t rings = session.LiveOfType(ObjectType::CircleCollection).size();
    const std::size_t lands = session.LiveOfType(ObjectType::Land).size();
    ASSERT_TRUE(session.PressToolButton("Single"));
    session.CursorAt(400, 300);
    ASSERT_TRUE(session.PressToolButton("Line"));
    session.CursorAt(400, 300);
    session.Click(1);
    session.CursorAt(500, 300);
    ASSERT_TRUE(session.PressToolButton("Circle"));
    session.CursorAt(450, 350);
    session.Click(1);
    session.CursorAt(480, 380);
    session.Click(3);
    session.Click(3);
    // An outline given up with the right button takes its land away.
    ASSERT_TRUE(session.PressToolButton("Land"));
    session.CursorAt(450, 350);
    session.Click(1);
    session.Click(3);
    session.Click(3);
    EXPECT_FALSE(session.Box().CurrentTool()->IsPlacing());
    ASSERT_TRUE(session.PressToolButton("Single"));
    session.CursorAt(420, 310);
    session.OpenEditor();
    session.Frames(2);
    EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), balls);
    EXPECT_EQ(session.LiveOfType(ObjectType::LineCollection).size(), rows);
    EXPECT_EQ(session.LiveOfType(ObjectType::CircleCollection).size(), rings);
    EXPECT_EQ(session.LiveOfType(ObjectType::Land).size(), lands);
}

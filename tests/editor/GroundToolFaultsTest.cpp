#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/tools/BasisArtPropTool.h"
#include "editor/tools/BoosterTubeTool.h"
#include "editor/tools/LandTool.h"
#include "objects/LineCollection.h"
#include "objects/Trigger.h"
#include "physics/CurveShape.h"
#include "rendering/GeometryRenderable.h"
#include "world/BoosterTube.h"
#include "world/Land.h"

namespace {

constexpr uint16_t kCtrl = 224;
constexpr uint16_t kAlt = 226;



}  // namespace

// A blend zone shrunk with Alt and the mouse stops at nothing: its start
// never passes its end.
TEST(GroundToolFaults, ABlendZoneNeverShrinksPastNothing) {
    EditorSession session;
    session.OpenEditor();
    // Below the middle of the view, the camera looks down on the land's top
    // side, where the zone lies.
    auto* land = dynamic_cast<Land*>(session.DrawWith("Land", {{300, 700}, {700, 700}, {700, 900}, {300, 900}}));
    ASSERT_NE(land, nullptr);
    session.CursorAt(500, 800);
    session.Click(1);
    auto* tool = dynamic_cast<LandTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(bars::PressButton(tool->Bars()[2]->GetBar(), "BlendTexture"));
    // The range runs the way the cursor sets off from its start.
    session.CursorAt(450, 690);
    session.Click(1);
    for (int x = 455; x <= 550; x += 5) session.CursorAt(x, 690);
    session.Click(1);
    session.Frames(2);
    ASSERT_EQ(land->m_blendZones.size(), 1u);
    // The zone is picked on its side strip, just off the outline.
    int row = 699;
    for (; row > 560; --row) {
        session.CursorAt(500, row);
        if (land->PickBlendZone() == 0) break;
    }
    ASSERT_GT(row, 560) << "no pixel over the zone's strip";
    session.Click(1);
    ASSERT_EQ(tool->SelectedZone(), 0);
    const TextureBlendZone& picked = land->GetGeometryRenderable()->m_blendZones.front();
    ASSERT_LT(picked.m_startBlendZone, picked.m_endBlendZone);
    ASSERT_TRUE(tool->m_zoneEditing);
    session.KeyDown(kAlt);
    session.CursorAt(500, row);
    session.Frames(1);
    session.Drag({{500, row}, {500, row + 300}, {500, row + 600}, {500, row + 900}});
    session.KeyUp(kAlt);
    session.Frames(1);
    const TextureBlendZone& zone = land->GetGeometryRenderable()->m_blendZones.front();
    EXPECT_LE(zone.m_startBlendZone, zone.m_endBlendZone);
    EXPECT_NEAR(zone.m_endBlendZone - zone.m_startBlendZone, 0.0f, 1e-4f);
    ASSERT_EQ(land->m_blendZones.size(), 1u);
    EXPECT_TRUE(tool->IsSelected());
}

// Rebuilding a ball row (the separation wheel) links the triggers of its old
// balls to the new balls in their places.
TEST(GroundToolFaults, TriggersOfARowFollowItsRebuiltBalls) {
    EditorSession session;
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("Line"));
    auto* row = dynamic_cast<LineCollection*>(session.Box().CurrentTool()->CurrentObject());
    ASSERT_NE(row, nullptr);
    session.CursorAt(300, 300);
    session.Click(1);
    session.CursorAt(700, 300);
    session.Click(1);
    ASSERT_GT(row->GetChildren().size(), 2u);
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::CreateTrigger;
    session.engine.Bus().Broadcast(create);
    auto* trigger = dynamic_cast<Trigger*>(create.object);
    ASSERT_NE(trigger, nullptr);
    auto* second = dynamic_cast<Interactable*>(row->GetChildren()[1]);
    ASSERT_NE(second, nullptr);
    second->AddTrigger(trigger);

    // Ctrl-click on a ball selects its row; Ctrl and the wheel rebuild it.
    session.CursorAt(static_cast<int>(300), 300);
    session.ClickWith(kCtrl);
    ASSERT_EQ(session.Box().CurrentTool()->CurrentObject(), row);
    session.WheelWith(kCtrl, 1);
    ASSERT_GT(row->GetChildren().size(), 1u);
    Object* rebuilt = row->GetChildren()[1];
    EXPECT_NE(rebuilt, second);
    EXPECT_TRUE(trigger->HasTarget(rebuilt));
}

// Ctrl-clicking the set being edited, or one of its own props, merges
// nothing (it used to take each member out and put it back for ever).
TEST(GroundToolFaults, MergingASetIntoItselfIsIgnored) {
    EditorSession session;
    session.OpenEditor();
    auto make = [&session](float x) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::ArtProp;
        session.engine.Bus().Broadcast(create);
        create.object->SetPosition(x, 0.0f, -200.0f, 0.0f);
        return create.object;
    };
    Object* a = make(0.0f);
    Object* b = make(300.0f);
    session.Box().SelectObject(a, nullptr, false);
    session.Box().CurrentTool()->AddToBasis("Art/Collection", b, ObjectType::ArtPropBasis);
    auto* tool = dynamic_cast<BasisArtPropTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    Object* set = a->m_parent;
    ASSERT_NE(set, nullptr);
    tool->LinkObject(set);
    tool->LinkObject(b);
    EXPECT_EQ(set->GetChildren().size(), 2u);
    EXPECT_EQ(tool->AddedCount(), 2u);
    EXPECT_EQ(a->m_parent, set);
}

// A tiling that is cancelled, by the right button or by leaving the tool,
// leaves none of its preview balls in the tube or the level.
TEST(GroundToolFaults, ACancelledTilingLeavesNoPreviewBalls) {
    EditorSession session;
    session.OpenEditor();
    auto* tube = dynamic_cast<BoosterTube*>(
        session.DrawWith("BoosterTube", {{200, 150}, {500, 150}, {800, 150}, {1100, 150}}));
    ASSERT_NE(tube, nullptr);
    const std::size_t balls = session.LiveOfType(ObjectType::ZepaBall).size();
    const std::size_t pieces = tube->GetChildren().size();
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "right button" : "another tool");
        session.CursorAt(200, 150);
        session.ClickWith(kCtrl);
        auto* tool = dynamic_cast<BoosterTubeTool*>(session.Box().CurrentTool());
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(bars::PressButton(tool->Bars()[2]->GetBar(), "TileZepaball"));
        session.CursorAt(210, 150);
        session.Click(1);
        session.CursorAt(1090, 150);
        session.Frames(2);
        ASSERT_GT(session.LiveOfType(ObjectType::ZepaBall).size(), balls);
        if (way == 0) {
            session.Click(3);
            session.Click(3);
        } else {
            ASSERT_TRUE(session.PressToolButton("Single"));
            session.Click(3);
        }
        session.Frames(1);
        EXPECT_EQ(session.LiveOfType(ObjectType::ZepaBall).size(), balls);
        EXPECT_EQ(tube->GetChildren().size(), pieces);
        EXPECT_TRUE(tube->m_pendingObjects.empty());
        EXPECT_FLOAT_EQ(tube->m_lane, 0.0f);
    }
}

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>
#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/ArtRegister.h"
#include "editor/tools/ArtPropTool.h"
#include "editor/EditorTestSupport.h"
#include "editor/InteractableTool.h"
#include "editor/RigidBodyTool.h"
#include "editor/ToolBox.h"
#include "logic/LineMoverItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"
#include "physics/BoxShape.h"
#include "physics/RigidBody.h"
#include "rendering/AnimationClip.h"
#include "rendering/Graphics.h"
#include "rendering/MeshRenderable.h"

namespace {

constexpr uint16_t kKeyC = 99;
constexpr uint16_t kKeyQ = 113;
constexpr uint16_t kKeyZ = 122;

// Pixels that turned red from one frame to the next.
int Reddened(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < before.size() && i + 3 < after.size(); i += 4) {
        const int red = after[i];
        if (red - before[i] > 20 && red > after[i + 1] + 20 && red > after[i + 2] + 20) ++count;
    }
    return count;
}

// One editor update, whose drawing commands the next DrawAndReadPixels shows.
void EditorStep(EditorSession& session) { session.engine.GetLevelEditor().Update(0.016f); }

TEST(ModelLayer, TheModelsOwnHandleToggledWithCMovesTheModelAlongItsYArrow) {
    ProbeSession probe(ToolFlags::Model | ToolFlags::RotateDrag, "Stone");
    EditorSession& session = probe.session;
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    TransformHandle& handle = probe.tool->m_handle;
    EXPECT_FALSE(handle.m_enabled);
    session.Tap(kKeyC);
    EXPECT_TRUE(handle.m_enabled);
    session.Tap(kKeyC);
    EXPECT_FALSE(handle.m_enabled);
    session.Tap(kKeyC);
    ASSERT_TRUE(handle.m_enabled);
    session.Frames(1);

    // The handle stands on the model and keeps its size on screen.
    const Vector3 start = prop->m_position.Xyz();
    EXPECT_NEAR(handle.m_position.x, start.x, 0.01f);
    EXPECT_NEAR(handle.m_position.y, start.y, 0.01f);
    auto eye = MakeMessage<MsgGetCameraPosition>();
    session.engine.Bus().Broadcast(eye);
    const float distance = (Vector3(eye.x, eye.y, eye.z) - start).Length();
    EXPECT_NEAR(handle.m_arrowLength, 0.0625f * distance, 0.5f);

    // The cursor halfway up the y arrow hovers it; holding the left button
    // grabs it, and the model follows the cursor's y only.
    const float perPixel = (session.CursorAt(480, 310).y - session.CursorAt(480, 300).y) / 10.0f;
    ASSERT_LT(perPixel, 0.0f);
    const float target = start.y + handle.m_signs.y * handle.m_arrowLength * 0.5f;
    const int row = 300 + static_cast<int>(std::lround((target - start.y) / perPixel));
    const Vector4 grabbedAt = session.CursorAt(480, row);
    EXPECT_TRUE(handle.m_hoverY);
    session.Press(1);
    session.Frames(1);
    EXPECT_TRUE(handle.m_arrowGrabbed);
    for (int step = 1; step <= 4; ++step) {
        session.MoveMouse(480, row - 10 * step);
        session.Frames(1);
    }
    const Vector4 endedAt = session.Editor().Cursor();
    session.Release(1);
    session.Frames(2);
    EXPECT_FALSE(handle.m_grabbed);
    EXPECT_NEAR(prop->m_position.y - start.y, endedAt.y - grabbedAt.y, 0.5f);
    EXPECT_GT(std::fabs(prop->m_position.y - start.y), 5.0f);
    EXPECT_NEAR(prop->m_position.x, start.x, 0.01f);
    EXPECT_NEAR(prop->m_position.z, start.z, 0.01f);
    // The grab moved the model without handing the click to a selection.
    EXPECT_TRUE(probe.tool->IsSelected());
    EXPECT_EQ(probe.tool->CurrentObject(), prop);
    EXPECT_FALSE(probe.tool->IsDragging());
}

TEST(ModelLayer, AnAxisArrowIsDrawnWhileItsKeyIsHeld) {
    ProbeSession probe(ToolFlags::Model | ToolFlags::RotateDrag, "Stone");
    EditorSession& session = probe.session;
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    EditorStep(session);
    const std::vector<uint8_t> plain = DrawAndReadPixels(session.engine);
    session.KeyDown(kKeyZ);
    EditorStep(session);
    const std::vector<uint8_t> upArrow = DrawAndReadPixels(session.engine);
    session.KeyUp(kKeyZ);
    EditorStep(session);
    const std::vector<uint8_t> released = DrawAndReadPixels(session.engine);
    // The up arrow's red lines, over a hundred units long.
    EXPECT_GT(Reddened(plain, upArrow), 40);
    EXPECT_LT(Reddened(plain, released), 10);

    // Without the rotation bit no arrow is drawn.
    probe.tool->m_flags &= ~ToolFlags::RotateDrag;
    session.KeyDown(kKeyZ);
    EditorStep(session);
    EXPECT_LT(Reddened(plain, DrawAndReadPixels(session.engine)), 10);
    session.KeyUp(kKeyZ);
}

TEST(ModelLayer, SoundRadiiAreEditedOnTheObjectAndANewObjectsPathsFollowIt) {
    ProbeSession probe(ToolFlags::Model | ToolFlags::Path | ToolFlags::Sound, "Stone");
    EditorSession& session = probe.session;
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    EXPECT_FLOAT_EQ(prop->m_innerSoundRadius, 0.0f);
    probe.tool->m_innerRadius = 120.0f;
    probe.tool->m_outerRadius = 300.0f;
    session.Frames(1);
    EXPECT_FLOAT_EQ(prop->m_innerSoundRadius, 120.0f);
    EXPECT_FLOAT_EQ(prop->m_outerSoundRadius, 300.0f);
    probe.tool->m_innerRadius = probe.tool->m_outerRadius = 0.0f;
    probe.tool->Select(prop);
    EXPECT_FLOAT_EQ(probe.tool->m_innerRadius, 120.0f);
    EXPECT_FLOAT_EQ(probe.tool->m_outerRadius, 300.0f);

    // The new object's paths move with it.
    EXPECT_TRUE(prop->PathsFollow());
    ASSERT_TRUE(probe.Press("LinePath"));
    session.CursorAt(640, 300);
    session.Click(1);
    auto* line = dynamic_cast<LineMoverItem*>(prop->FindItem(LogicItemType::LineMover));
    ASSERT_NE(line, nullptr);
    const Vector3 begin = line->m_line.m_begin;
    prop->Translate(30.0f, -20.0f, 0.0f);
    EXPECT_NEAR(line->m_line.m_begin.x, begin.x + 30.0f, 0.01f);
    EXPECT_NEAR(line->m_line.m_begin.y, begin.y - 20.0f, 0.01f);

    // An object set up through its tool while a level loads for play keeps
    // its paths where the level put them.
    probe.tool->Stop();
    session.OpenEditor();
    ASSERT_FALSE(session.engine.EditMode());
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::ArtProp;
    session.engine.Bus().Broadcast(create);
    auto* loaded = dynamic_cast<Interactable*>(create.object);
    ASSERT_NE(loaded, nullptr);
    auto init = MakeMessage<MsgInitWithTool>();
    init.object = loaded;
    session.engine.Bus().Broadcast(init);
    EXPECT_FALSE(loaded->PathsFollow());
}

TEST(RigidBodyLayer, CollisionEditingStepsThroughTheMeshClipsAndHoldsTheChosenPose) {
    ProbeSession probe(ToolFlags::Model | ToolFlags::Collision, "Frog");
    EditorSession& session = probe.session;
    Interactable* frog = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(frog, nullptr);
    MeshRenderable* mesh = frog->GetMeshRenderable();
    ASSERT_NE(mesh, nullptr);
    ASSERT_GE(mesh->m_clips.size(), 2u);
    const float speedBefore = mesh->m_speed;
    EXPECT_FALSE(probe.Shown(2, "SwitchAnimation"));

    ASSERT_TRUE(probe.Press("EditShape"));
    EXPECT_TRUE(probe.Shown(1, "Animation"));
    EXPECT_TRUE(probe.Shown(1, "AnimationTime"));
    EXPECT_TRUE(probe.Shown(2, "SwitchAnimation"));
    EXPECT_EQ(mesh->GetAnimationIndex(), 0);
    EXPECT_EQ(probe.tool->m_animation, mesh->m_clips[0]->m_name);
    EXPECT_FLOAT_EQ(probe.tool->m_animationTime, 0.0f);

    // The next clip, and a time typed past its end is lowered to its length;
    // the clip stands still at the chosen time.
    ASSERT_TRUE(probe.Press("SwitchAnimation"));
    EXPECT_EQ(mesh->GetAnimationIndex(), 1);
    EXPECT_EQ(probe.tool->m_animation, mesh->m_clips[1]->m_name);
    probe.tool->m_animationTime = 99.0f;
    session.Frames(3);
    const float duration = mesh->m_clips[1]->m_duration;
    EXPECT_FLOAT_EQ(probe.tool->m_animationTime, duration);

    // The pose halfway through the clip differs from the pose at its start,
    // and going back in time keeps the clip standing.
    probe.tool->m_animationTime = duration / 2.0f;
    EditorStep(session);
    const std::vector<uint8_t> halfway = DrawAndReadPixels(session.engine);
    EXPECT_NEAR(mesh->GetAnimationTime(), duration / 2.0f, 1e-3f);
    probe.tool->m_animationTime = 0.0f;
    EditorStep(session);
    const std::vector<uint8_t> start = DrawAndReadPixels(session.engine);
    EXPECT_EQ(mesh->GetAnimationIndex(), 1);
    EXPECT_GT(Differing(halfway, start), 50);

    // Stepping on wraps to the first clip.
    for (std::size_t i = 1; i < mesh->m_clips.size(); ++i) ASSERT_TRUE(probe.Press("SwitchAnimation"));
    EXPECT_EQ(mesh->GetAnimationIndex(), 0);
    EXPECT_FLOAT_EQ(probe.tool->m_animationTime, 0.0f);

    // Leaving the editing lets the mesh play again.
    session.Click(3);
    EXPECT_FALSE(probe.tool->m_collisionEditing);
    EXPECT_FLOAT_EQ(mesh->m_speed, speedBefore);
}

TEST(RigidBodyLayer, ValuesReadOnSelectionStayAsTheyWereAndSwitchingWithoutABasisDoesNothing) {
    ProbeSession probe(ToolFlags::Model | ToolFlags::Physics | ToolFlags::Collision, "Stone");
    EditorSession& session = probe.session;
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->AddShape(ShapeKind::Circle), nullptr);
    // Values beyond the bar's bounds, as a data file may hold them.
    prop->SetRestitution(1.5f);
    prop->SetFriction(2.0f);
    prop->m_inverseMass = -3.0f;
    probe.tool->Select(prop);
    session.Frames(5);
    EXPECT_FLOAT_EQ(prop->m_shapes.front()->m_restitution, 1.5f);
    EXPECT_FLOAT_EQ(prop->m_shapes.front()->m_friction, 2.0f);
    EXPECT_FLOAT_EQ(prop->m_inverseMass, -3.0f);

    prop->m_bases.clear();
    prop->m_currentBasis = -1;
    probe.tool->m_shapeBasis = 0;
    ASSERT_TRUE(probe.Press("SwitchBasis"));
    EXPECT_EQ(probe.tool->m_shapeBasis, 0);
    EXPECT_TRUE(prop->m_bases.empty());
    session.Frames(1);
}

int CountBoxes(const std::string& file) {
    TiXmlDocument shapes;
    if (!shapes.LoadFile(file.c_str()) || shapes.RootElement() == nullptr) return 0;
    int boxes = 0;
    for (const TiXmlElement* basis = shapes.RootElement()->FirstChildElement("Basis"); basis != nullptr;
         basis = basis->NextSiblingElement("Basis")) {
        for (const TiXmlElement* e = basis->FirstChildElement("BoxShape"); e != nullptr;
             e = e->NextSiblingElement("BoxShape")) {
            ++boxes;
        }
    }
    return boxes;
}

TEST(RigidBodyLayer, TheCollisionToolOpensFromAPropsPanelAndWritesTheShapeFileOfItsMesh) {
    EditorSession session;
    UseScratchArt(session);
    session.OpenEditor();
    // The collision tool is no tool of the catalogue: the tools bar has no
    // button for it, and it is found by its path.
    EXPECT_EQ(session.Box().Tools().size(), 81u);
    bars::EntryInfo info;
    EXPECT_FALSE(bars::GetEntry(session.Editor().Bars()[0]->GetBar(), "Collision", info));
    auto find = MakeMessage<MsgFindTool>();
    find.tool = nullptr;
    find.path = "Collision";
    session.engine.Bus().Broadcast(find);
    auto* collision = dynamic_cast<RigidBodyTool*>(find.tool);
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision, session.Box().CollisionTool());

    ASSERT_TRUE(session.PressToolButton("Prop"));
    auto* propTool = dynamic_cast<ArtPropTool*>(session.Box().CurrentTool());
    ASSERT_NE(propTool, nullptr);
    ASSERT_TRUE(bars::PressButton(propTool->ArtBar()->GetBar(), "Stone"));
    auto* prop = dynamic_cast<Interactable*>(propTool->CurrentObject());
    ASSERT_NE(prop, nullptr);
    session.CursorAt(480, 300);
    session.Click(1);
    propTool->Select(prop);
    session.Frames(1);
    const std::string shapeFile = session.scratch.Path("Assets/Environment/Forest/Props/Stone/Shape.xml");
    const int boxesBefore = CountBoxes(shapeFile);

    // The prop's "Collision" button opens the tool on a body of the prop's mesh.
    ASSERT_TRUE(bars::PressButton(propTool->Bars()[2]->GetBar(), "Collision"));
    ASSERT_EQ(session.Box().CurrentTool(), collision);
    auto* body = dynamic_cast<RigidBody*>(collision->CurrentObject());
    ASSERT_NE(body, nullptr);
    const ObjectPtr<Object> held = body;
    ASSERT_NE(body->GetMeshRenderable(), nullptr);
    EXPECT_EQ(body->GetMeshRenderable()->GetArtName(), "Stone");
    EXPECT_TRUE(collision->ArtBar()->IsVisible());
    session.Frames(1);
    EXPECT_TRUE(collision->InCollisionMode());
    const std::size_t shapesBefore = body->m_shapes.size();

    // A box drawn on the floating body, written by 'q' into the mesh's folder.
    ASSERT_TRUE(bars::PressButton(collision->Bars()[2]->GetBar(), "AddBoxShape"));
    session.Drag({{940, 520}, {990, 560}});
    ASSERT_EQ(body->m_shapes.size(), shapesBefore + 1);
    EXPECT_EQ(body->m_shapes.back()->GetType(), ShapeKind::Box);
    session.Tap(kKeyQ);
    EXPECT_EQ(CountBoxes(shapeFile), boxesBefore + 1);

    // A right release ends the tool's body; the prop is left as it was.
    session.Click(3);
    EXPECT_EQ(collision->CurrentObject(), nullptr);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_FALSE(prop->IsDead());
}

}  // namespace

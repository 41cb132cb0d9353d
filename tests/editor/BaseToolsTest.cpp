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
#include "editor/Gizmo.h"
#include "editor/InteractableTool.h"
#include "editor/ToolBox.h"
#include "logic/CurveMoverItem.h"
#include "logic/LineMoverItem.h"
#include "logic/RotationItem.h"
#include "objects/Interactable.h"
#include "objects/ObjectType.h"
#include "objects/PolygonCollection.h"
#include "physics/BoxShape.h"
#include "physics/RigidBody.h"
#include "rendering/Graphics.h"
#include "rendering/MeshRenderable.h"

namespace {

constexpr uint16_t kKeyQ = 113;

std::string StoneFolder(EditorSession& session) {
    return session.scratch.Path("Assets/Environment/Forest/Props/Stone");
}

// The probe as a prop tool with a path and collision editing, for the
// layers' own sections, on scratch art.
class PathPropSession : public ProbeSession {
public:
    PathPropSession()
        : ProbeSession(ToolFlags::Model | ToolFlags::Path | ToolFlags::Collision | ToolFlags::GroundSnapping |
                           ToolFlags::Rotation,
                       "Stone", Art::Scratch) {}
};

Object* OnlyOfType(GameEngine& engine, int32_t type) {
    auto found = MakeMessage<MsgGetObjectsOfType>();
    found.type = type;
    engine.Bus().Broadcast(found);
    return found.count == 1 ? found.objects[0] : nullptr;
}

TEST(BaseTools, APropsMeshChosenInItsArtPanelShowsOnScreen) {
    EditorSession session;
    UseScratchArt(session);
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("Prop"));
    auto* tool = dynamic_cast<ArtPropTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    auto* prop = dynamic_cast<Interactable*>(tool->CurrentObject());
    ASSERT_NE(prop, nullptr);
    // A new prop shows the art panel at once, its choice not yet open.
    ASSERT_NE(tool->ArtBar(), nullptr);
    EXPECT_TRUE(tool->ArtBar()->IsVisible());
    EXPECT_FALSE(tool->IsArtChoiceOpen());
    EXPECT_STREQ(tool->MeshText(), "Default");
    session.CursorAt(480, 300);

    ASSERT_TRUE(bars::PressButton(tool->ArtBar()->GetBar(), "Stone"));
    EXPECT_STREQ(tool->MeshText(), "Stone");
    ASSERT_NE(prop->GetMeshRenderable(), nullptr);
    EXPECT_EQ(prop->GetMeshRenderable()->GetArtName(), "Stone");
    EXPECT_FALSE(tool->ArtBar()->IsVisible());
    session.Click(1);
    EXPECT_FALSE(tool->IsPlacing());

    const std::vector<uint8_t> shown = DrawAndReadPixels(session.engine);
    prop->SetVisible(false);
    const std::vector<uint8_t> hidden = DrawAndReadPixels(session.engine);
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.size(), hidden.size());
    EXPECT_GT(Differing(shown, hidden), 200);

    // An art click with no model (the tool went idle) does nothing.
    tool->Stop();
    EXPECT_FALSE(tool->ArtBar()->IsVisible());
    EXPECT_TRUE(bars::PressButton(tool->ArtBar()->GetBar(), "Stump"));
    EXPECT_EQ(prop->GetMeshRenderable()->GetArtName(), "Stone");
}

TEST(BaseTools, LineAndCurvePathsAreDrawnOnAPropAndItsMoverRunsThemInPlay) {
    PathPropSession probe;
    EditorSession& session = probe.session;
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(probe.tool->m_pathType, 0);
    EXPECT_EQ(probe.tool->m_travelType, 4);
    EXPECT_FLOAT_EQ(probe.tool->m_speed, 20.0f);

    // A line path: its end follows the cursor until the left release.
    ASSERT_TRUE(probe.Press("LinePath"));
    EXPECT_EQ(probe.tool->m_pathType, 1);
    EXPECT_TRUE(probe.tool->m_pathEditing);
    const Vector4 end = session.CursorAt(640, 300);
    session.Click(1);
    EXPECT_FALSE(probe.tool->m_pathEditing);
    auto* line = dynamic_cast<LineMoverItem*>(prop->FindItem(LogicItemType::LineMover));
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->m_line.m_end.x, end.x, 0.5f);
    EXPECT_NEAR(line->m_line.m_begin.x, prop->m_position.x, 0.5f);
    EXPECT_GT(line->m_line.m_length, 10.0f);
    EXPECT_FLOAT_EQ(line->m_speed, 150.0f);

    // A curve path in its place: four clicks make a segment, Ctrl + click ends it.
    ASSERT_TRUE(probe.Press("CurvePath"));
    EXPECT_EQ(prop->FindItem(LogicItemType::LineMover), nullptr);
    for (const int x : {540, 600, 660}) {
        session.CursorAt(x, 250);
        session.Click(1);
    }
    session.KeyDown(224);
    session.Frames(1);
    session.Click(1);
    session.KeyUp(224);
    session.Frames(1);
    auto* curve = dynamic_cast<CurveMoverItem*>(prop->FindItem(LogicItemType::CurveMover));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->m_curve.m_segments.size(), 1u);
    EXPECT_FALSE(probe.tool->m_pathEditing);
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = curve->m_curve.m_segments[0].m_controlPoints[i];
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }

    // The curve path survives 'q' and a restart.
    session.Tap(kKeyQ);
    {
        Restart again(session);
        auto* loaded = dynamic_cast<Interactable*>(OnlyOfType(again.engine, ObjectType::ArtProp));
        ASSERT_NE(loaded, nullptr);
        auto* loadedCurve = dynamic_cast<CurveMoverItem*>(loaded->FindItem(LogicItemType::CurveMover));
        ASSERT_NE(loadedCurve, nullptr);
        ASSERT_EQ(loadedCurve->m_curve.m_segments.size(), 1u);
        EXPECT_NEAR(loadedCurve->m_curve.m_segments[0].m_controlPoints[3].x,
                    curve->m_curve.m_segments[0].m_controlPoints[3].x, 0.01f);
        EXPECT_FLOAT_EQ(loadedCurve->m_speed, 150.0f);
    }

    // In play the mover carries the prop along the curve. The level waits
    // for its start pod; the prop's own update stands in for the game's.
    const Vector4 start = prop->m_position;
    probe.tool->Stop();
    session.OpenEditor();
    ASSERT_FALSE(session.engine.EditMode());
    prop->Start();
    for (int frame = 0; frame < 40; ++frame) {
        prop->Update(0.016f);
        session.Frames(1);
    }
    EXPECT_GT(std::fabs(prop->m_position.x - start.x) + std::fabs(prop->m_position.y - start.y), 5.0f);
    EXPECT_TRUE(std::isfinite(prop->m_position.x) && std::isfinite(prop->m_position.y));
}

TEST(BaseTools, ABoxShapeAddedToABodyIsSavedInItsShapeFileAndComesBackOnANewBody) {
    const int32_t kBoxKind = ShapeKind::Box;
    Vector3 placed;
    std::size_t shapesBefore = 0;
    PathPropSession probe;
    EditorSession& session = probe.session;
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    placed = prop->m_position.Xyz();
    shapesBefore = prop->m_shapes.size();

    ASSERT_TRUE(probe.Press("EditShape"));
    EXPECT_TRUE(probe.tool->m_collisionEditing);
    session.Frames(1);
    // The body floats in front of the camera while its shapes are edited.
    EXPECT_GT(std::fabs(prop->m_position.z - placed.z), 1.0f);
    ASSERT_TRUE(probe.Press("AddBoxShape"));
    session.Drag({{470, 290}, {500, 320}});
    ASSERT_EQ(prop->m_shapes.size(), shapesBefore + 1);
    EXPECT_EQ(prop->m_shapes.back()->GetType(), kBoxKind);
    auto* box = static_cast<BoxShape*>(prop->m_shapes.back());
    EXPECT_GT(box->m_halfWidth, 1.0f);
    const float halfWidth = box->m_halfWidth;
    for (const ShapeBasis& basis : prop->m_bases) EXPECT_EQ(basis.size(), prop->m_shapes.size());

    // 'q' writes the shape file and the level with the body where it stood.
    session.Tap(kKeyQ);
    TiXmlDocument shapes;
    ASSERT_TRUE(shapes.LoadFile((StoneFolder(session) + "/Shape.xml").c_str()));
    int boxes = 0;
    for (const TiXmlElement* basis = shapes.RootElement()->FirstChildElement("Basis"); basis != nullptr;
         basis = basis->NextSiblingElement("Basis")) {
        for (const TiXmlElement* e = basis->FirstChildElement("BoxShape"); e != nullptr; e = e->NextSiblingElement("BoxShape")) {
            ++boxes;
        }
    }
    EXPECT_GE(boxes, 1);
    TiXmlDocument level;
    ASSERT_TRUE(level.LoadFile(session.scratch.Path("Assets/Levels/Fresh.xml").c_str()));
    const TiXmlElement* artProp = nullptr;
    std::vector<const TiXmlElement*> open = {level.RootElement()};
    while (!open.empty() && artProp == nullptr) {
        const TiXmlElement* node = open.back();
        open.pop_back();
        for (const TiXmlElement* c = node->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            if (std::string(c->Value()) == "ArtProp") artProp = c;
            open.push_back(c);
        }
    }
    ASSERT_NE(artProp, nullptr);
    const TiXmlElement* position = artProp->FirstChildElement("Object")->FirstChildElement("Position");
    ASSERT_NE(position, nullptr);
    double z = 0.0;
    position->Attribute("z", &z);
    EXPECT_NEAR(z, placed.z, 0.01);
    // The floating body is still being edited.
    EXPECT_TRUE(probe.tool->m_collisionEditing);

    // A right release ends editing and puts the body back.
    session.Click(3);
    EXPECT_FALSE(probe.tool->m_collisionEditing);
    EXPECT_NEAR(prop->m_position.z, placed.z, 0.01f);

    Restart again(session);
    auto* loaded = dynamic_cast<RigidBody*>(OnlyOfType(again.engine, ObjectType::ArtProp));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetMeshRenderable(), nullptr);
    EXPECT_EQ(loaded->GetMeshRenderable()->GetArtName(), "Stone");
    ASSERT_EQ(loaded->m_shapes.size(), shapesBefore + 1);
    // The file lists circles, then boxes, then polygons.
    ASSERT_EQ(loaded->m_shapes.front()->GetType(), kBoxKind);
    EXPECT_NEAR(static_cast<BoxShape*>(loaded->m_shapes.front())->m_halfWidth, halfWidth, 0.01f);
}

TEST(BaseTools, DeletingTheSecondOfThreeShapesKeepsTheThirdsPlacementInEveryBasis) {
    PathPropSession probe;
    EditorSession& session = probe.session;
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    prop->RemoveAllShapes();
    prop->m_bases.clear();
    prop->m_currentBasis = -1;
    ASSERT_TRUE(probe.Press("EditShape"));
    session.Frames(1);
    for (int i = 0; i < 3; ++i) {
        Shape* shape = prop->AddShape(ShapeKind::Circle);
        ASSERT_NE(shape, nullptr);
        probe.tool->GrowBases();
        shape->SetPosition(prop->m_position + Vector4(40.0f * static_cast<float>(i), 10.0f, 0.0f, 0.0f));
    }
    session.Frames(1);
    ASSERT_TRUE(probe.Press("AddBasis"));
    session.Frames(1);
    ASSERT_EQ(prop->m_bases.size(), 2u);
    const ShapeOffset third = prop->m_bases[0][2];
    EXPECT_NEAR(third.x, 80.0f, 0.01f);
    probe.tool->m_pickedShapeIndex = 1;
    probe.tool->DeletePickedShape();
    session.Frames(1);
    ASSERT_EQ(prop->m_shapes.size(), 2u);
    for (const ShapeBasis& basis : prop->m_bases) {
        ASSERT_EQ(basis.size(), 2u);
    }
    EXPECT_NEAR(prop->m_bases[0][1].x, third.x, 0.01f);
    EXPECT_NEAR(prop->m_bases[0][1].y, third.y, 0.01f);

    // "SwitchBasis" walks the bases; "RemoveBasis" never drops basis 0.
    EXPECT_EQ(probe.tool->m_shapeBasis, 1);
    ASSERT_TRUE(probe.Press("SwitchBasis"));
    EXPECT_EQ(probe.tool->m_shapeBasis, 0);
    ASSERT_TRUE(probe.Press("RemoveBasis"));
    EXPECT_EQ(prop->m_bases.size(), 2u);
    ASSERT_TRUE(probe.Press("SwitchBasis"));
    ASSERT_TRUE(probe.Press("RemoveBasis"));
    EXPECT_EQ(prop->m_bases.size(), 1u);
    EXPECT_EQ(probe.tool->m_shapeBasis, 0);
}

}  // namespace

namespace {

constexpr uint16_t kLeftCtrl = 224;

// A square land of 400 units about the origin on the play plane.
Object* MakeLand(EditorSession& session) {
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Land;
    session.engine.Bus().Broadcast(create);
    auto* land = dynamic_cast<PolygonCollection*>(create.object);
    EXPECT_NE(land, nullptr);
    if (land == nullptr) return nullptr;
    land->SetPosition(0.0f, 0.0f, -200.0f, 0.0f);
    land->BuildShapes();
    land->AddVertex(-200.0f, -200.0f, -200.0f);
    land->AddVertex(200.0f, -200.0f, -200.0f);
    land->AddVertex(200.0f, 200.0f, -200.0f);
    land->AddVertex(-200.0f, 200.0f, -200.0f);
    land->ClosePolygon(true);
    land->Init();
    return land;
}

TEST(BaseTools, AnObjectScotchedToALandSlidesAlongItsOutline) {
    PathPropSession probe;
    EditorSession& session = probe.session;
    Object* land = MakeLand(session);
    ASSERT_NE(land, nullptr);
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    land->AddChild(prop);
    ASSERT_EQ(prop->m_parent, land);

    ASSERT_TRUE(probe.Press("ScotchOnGround"));
    EXPECT_TRUE(probe.tool->m_scotchMode);
    EXPECT_EQ(probe.tool->m_shapeCommand, "Polygon");
    Gizmo* gizmo = probe.tool->FindGizmo(GizmoType::Polygon);
    ASSERT_NE(gizmo, nullptr);
    EXPECT_TRUE(gizmo->IsActive());
    EXPECT_EQ(gizmo->Mode(), GizmoMode::Slide);

    // The cursor above the top edge: the prop stands on it, lifted by half
    // its height, whatever x the cursor has.
    auto& status = static_cast<PolygonGizmo*>(gizmo)->m_status;
    // The flat view maps pixels to the plane linearly.
    const Vector4 a = session.CursorAt(400, 300);
    const Vector4 b = session.CursorAt(800, 500);
    auto pixelX = [&](float x) { return static_cast<int>(400.0f + (x - a.x) / (b.x - a.x) * 400.0f); };
    auto pixelY = [&](float y) { return static_cast<int>(300.0f + (y - a.y) / (b.y - a.y) * 200.0f); };
    for (const float x : {-120.0f, 60.0f}) {
        const Vector4 cursor = session.CursorAt(pixelX(x), pixelY(230.0f));
        session.Frames(1);
        ASSERT_TRUE(std::isfinite(prop->m_position.x));
        ASSERT_GT(cursor.y, 200.0f);
        // The outline walk stops within its tolerance short of the foot.
        EXPECT_NEAR(status.outlinePoint.x, cursor.x, 25.0f);
        EXPECT_NEAR(status.outlinePoint.y, 200.0f, 0.5f);
        EXPECT_NEAR(prop->m_position.x, status.outlinePoint.x, 1.0f);
        EXPECT_NEAR(prop->m_position.y, 200.0f + prop->GetHeight() / 2.0f, 1.0f);
    }
    session.Click(1);
    EXPECT_FALSE(probe.tool->m_scotchMode);
    EXPECT_FALSE(gizmo->IsActive());
    EXPECT_EQ(prop->m_parent, land);
}

TEST(BaseTools, TileOffsetsAreDraggedWrittenAndReadBackWithTheMesh) {
    PathPropSession probe;
    EditorSession& session = probe.session;
    auto current = MakeMessage<MsgSetCurrentTool>();
    current.tool = probe.tool.get();
    session.engine.Bus().Broadcast(current);
    probe.tool->Init();
    auto* prop = dynamic_cast<Interactable*>(probe.tool->CurrentObject());
    ASSERT_NE(prop, nullptr);
    session.CursorAt(480, 400);
    ASSERT_TRUE(probe.Press("UpdateOffset"));
    EXPECT_TRUE(probe.tool->m_offsetEditing);
    // The prop moves before the camera and the cursor onto its plane.
    session.Frames(2);

    // Ctrl-drag upward: the first offset grows with the cursor's climb.
    session.KeyDown(kLeftCtrl);
    session.Press(1);
    session.Frames(1);
    const float before = session.Editor().Cursor().y;
    for (int y = 396; y >= 360; y -= 4) session.CursorAt(480, y);
    const float climbed = session.Editor().Cursor().y - before;
    ASSERT_GT(climbed, 1.0f);
    // The tool measures the motion a frame late: the last step is still to come.
    EXPECT_NEAR(prop->m_leftOffset, climbed, 3.0f);
    // A release while Ctrl is still held keeps the editing on.
    session.Release(1);
    session.Frames(1);
    EXPECT_TRUE(probe.tool->m_offsetEditing);
    // A drag far down stops at minus half the width.
    session.Press(1);
    session.Frames(1);
    for (int y = 360; y <= 1000; y += 40) session.CursorAt(480, y);
    EXPECT_NEAR(prop->m_leftOffset, -prop->GetWidth() / 2.0f, 0.01f);
    session.Release(1);
    session.Frames(1);
    session.KeyUp(kLeftCtrl);
    session.Frames(1);
    prop->m_leftOffset = 12.5f;
    prop->m_rightOffset = -3.0f;
    session.Click(1);
    EXPECT_FALSE(probe.tool->m_offsetEditing);

    session.Tap(kKeyQ);
    EXPECT_TRUE(std::filesystem::exists(StoneFolder(session) + "/StoneTileOffset.xml"));
    Restart again(session);
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::ArtProp;
    again.engine.Bus().Broadcast(create);
    auto* fresh = dynamic_cast<Model*>(create.object);
    ASSERT_NE(fresh, nullptr);
    fresh->SetRenderableType(1);
    fresh->SetMesh("Stone");
    EXPECT_FLOAT_EQ(fresh->m_leftOffset, 12.5f);
    EXPECT_FLOAT_EQ(fresh->m_rightOffset, -3.0f);
}

}  // namespace

namespace {

// Two clicks set the swing: the first limit straight up from the prop, the
// cursor then to its right. The turn direction read near the first limit
// decides between the quarter and the three quarters.
TEST(BaseTools, RotationLimitsFromTwoClicksGiveTheSwingRange) {
    PathPropSession probe;
    EditorSession& session = probe.session;
    Interactable* prop = probe.PlaceAndSelect(480, 300);
    ASSERT_NE(prop, nullptr);
    const Vector4 a = session.CursorAt(400, 300);
    const Vector4 b = session.CursorAt(800, 500);
    const Vector3 c = prop->m_position.Xyz();
    auto at = [&](float dx, float dy) {
        return session.CursorAt(static_cast<int>(400.0f + (c.x + dx - a.x) / (b.x - a.x) * 400.0f),
                                static_cast<int>(300.0f + (c.y + dy - a.y) / (b.y - a.y) * 200.0f));
    };
    struct Case {
        float nearX;  // where the cursor passes by the first limit
        float nearY;
        float range;
    };
    for (const Case& k : {Case{0.0f, 300.0f, 270.0f}, Case{10.0f, 300.0f, 90.0f}}) {
        ASSERT_TRUE(probe.Press("EditAngularMovement"));
        EXPECT_TRUE(probe.tool->m_angularEditing);
        auto* rotation = dynamic_cast<RotationItem*>(prop->FindItem(LogicItemType::Rotation));
        ASSERT_NE(rotation, nullptr);
        at(0.0f, 300.0f);
        session.Click(1);
        EXPECT_TRUE(probe.tool->m_firstLimitSet);
        at(k.nearX, k.nearY);
        at(300.0f, 0.0f);
        EXPECT_NEAR(rotation->m_totalAngle, k.range, 3.0f);
        session.Click(1);
        EXPECT_FALSE(probe.tool->m_angularEditing);
        EXPECT_TRUE(std::isfinite(prop->m_up.x) && std::isfinite(prop->m_up.y));
    }
    // A right release after the first limit sets the range to 0 and lets
    // the first limit be chosen again.
    ASSERT_TRUE(probe.Press("EditAngularMovement"));
    at(0.0f, 300.0f);
    session.Click(1);
    at(300.0f, 0.0f);
    session.Click(3);
    auto* rotation = dynamic_cast<RotationItem*>(prop->FindItem(LogicItemType::Rotation));
    ASSERT_NE(rotation, nullptr);
    EXPECT_FLOAT_EQ(rotation->m_totalAngle, 0.0f);
    EXPECT_FALSE(probe.tool->m_firstLimitSet);
    EXPECT_TRUE(probe.tool->m_angularEditing);
    ASSERT_TRUE(probe.Press("NoAngularMovement"));
    EXPECT_EQ(prop->FindItem(LogicItemType::Rotation), nullptr);
}

}  // namespace

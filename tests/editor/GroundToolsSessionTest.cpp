#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/CollectionRegister.h"
#include "editor/EditorTestSupport.h"
#include "editor/tools/BasisTool.h"
#include "editor/tools/BoosterTubeTool.h"
#include "editor/tools/LandTool.h"
#include "objects/Basis.h"
#include "objects/LineCollection.h"
#include "physics/CurveShape.h"
#include "physics/PolygonShape.h"
#include "rendering/GeometryRenderable.h"
#include "world/BoosterTube.h"
#include "world/Land.h"
#include "world/ZepaBall.h"

namespace {

constexpr uint16_t kKeyQ = 113;
constexpr uint16_t kKeyZ = 122;
constexpr uint16_t kCtrl = 224;
constexpr uint16_t kAlt = 226;

std::vector<Object*> Live(GameEngine& engine, int32_t type) {
    auto all = MakeMessage<MsgGetObjectsOfType>();
    all.type = type;
    engine.Bus().Broadcast(all);
    std::vector<Object*> found;
    for (int32_t i = 0; i < all.count; ++i) {
        if (!all.objects[i]->IsDead()) found.push_back(all.objects[i]);
    }
    return found;
}

bool Near(const Vector3& a, const Vector3& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}


// Places an object with the tool of a "Tools" button at a pixel and drops it.
Object* Place(EditorSession& session, const char* button, int x, int y) {
    EXPECT_TRUE(session.PressToolButton(button));
    Object* object = session.Box().CurrentTool()->CurrentObject();
    session.CursorAt(x, y);
    session.Click(1);
    return object;
}

// The points of the first "Land" element of a saved level.
std::vector<Vector3> SavedLandPoints(const std::string& path, std::vector<Vector3>& zoneBegins) {
    std::vector<Vector3> points;
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) return points;
    const TiXmlElement* objects = document.RootElement()->FirstChildElement("Objects");
    const TiXmlElement* land = objects != nullptr ? objects->FirstChildElement("Land") : nullptr;
    if (land == nullptr) return points;
    auto read = [](const TiXmlElement* element) {
        double x = 0, y = 0, z = 0;
        element->Attribute("x", &x);
        element->Attribute("y", &y);
        element->Attribute("z", &z);
        return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    };
    for (const TiXmlElement* v = land->FirstChildElement("Vertex"); v != nullptr; v = v->NextSiblingElement("Vertex")) {
        points.push_back(read(v));
    }
    for (const TiXmlElement* zone = land->FirstChildElement("WorldBlendZone"); zone != nullptr;
         zone = zone->NextSiblingElement("WorldBlendZone")) {
        if (const TiXmlElement* begin = zone->FirstChildElement("BegPoint")) zoneBegins.push_back(read(begin));
    }
    return points;
}

}  // namespace

// A level built from the template with the ground tools: a land drawn and
// closed, thinned to its least depth, given a blend zone and moved; a ball
// row; two props grouped and saved as the collection "Rocks"; a booster tube
// with balls tiled into its outer lane. 'q' writes it, and a fresh engine on
// the same tree finds every piece again.
TEST(GroundToolsSession, ALevelBuiltWithTheGroundToolsIsFoundAfterARestart) {
    EditorSession session;
    session.OpenEditor();

    // The land: four clicks and a Ctrl-click close the outline.
    auto* land = dynamic_cast<Land*>(session.DrawWith("Land", {{300, 500}, {700, 500}, {700, 700}, {300, 700}}));
    ASSERT_NE(land, nullptr);
    auto* landTool = dynamic_cast<LandTool*>(session.Box().CurrentTool());
    ASSERT_NE(landTool, nullptr);
    ASSERT_FALSE(landTool->IsPlacing());
    ASSERT_FALSE(land->m_disabled);
    ASSERT_NE(land->GetGeometryRenderable(), nullptr);
    EXPECT_TRUE(land->GetGeometryRenderable()->IsBuilt());
    EXPECT_EQ(land->GetGeometryRenderable()->GetTopTextureName(), "DefaultGround");
    EXPECT_FLOAT_EQ(land->GetDepth(), 750.0f);

    // A click selects it; Z and a downward drag thin it to its floor.
    session.CursorAt(500, 600);
    session.Click(1);
    ASSERT_EQ(session.Box().CurrentTool(), landTool);
    ASSERT_TRUE(landTool->IsSelected());
    session.KeyDown(kKeyZ);
    for (int drag = 0; drag < 4 && land->GetDepth() > 100.0f; ++drag) {
        // The mouse rests before the press: a tweak reads the motion of the
        // frame before.
        session.CursorAt(500, 600);
        session.Frames(1);
        session.Drag({{500, 600}, {500, 800}, {500, 1000}});
    }
    session.KeyUp(kKeyZ);
    session.Frames(1);
    EXPECT_FLOAT_EQ(land->GetDepth(), 100.0f);
    EXPECT_FLOAT_EQ(land->m_scale.z, 50.0f);

    // A blend zone along the top edge, picked with two clicks on it.
    ASSERT_TRUE(bars::PressButton(landTool->Bars()[2]->GetBar(), "BlendTexture"));
    session.CursorAt(380, 490);
    session.Click(1);
    session.CursorAt(600, 490);
    session.Click(1);
    ASSERT_EQ(land->m_blendZones.size(), 1u);
    ASSERT_EQ(land->GetGeometryRenderable()->m_blendZones.size(), 1u);
    session.Frames(2);

    // A drag moves the land; its terrain and its zone go with it.
    const Vector3 landBefore = land->m_position.Xyz();
    const Vector3 zoneBefore = land->m_blendZones[0].begin;
    session.Drag({{500, 620}, {560, 660}, {620, 700}});
    const Vector3 moved = land->m_position.Xyz() - landBefore;
    ASSERT_GT(moved.Length(), 20.0f);
    EXPECT_TRUE(Near(land->m_blendZones[0].begin, zoneBefore + moved, 0.01f));
    EXPECT_EQ(land->GetGeometryRenderable()->m_points, land->GetPolygon()->m_points);
    const std::vector<Vector3> movedPoints = land->GetPolygon()->m_points;
    const Vector3 movedZone = land->m_blendZones[0].begin;
    session.Click(3);

    // A ball row, drawn with two clicks.
    ASSERT_TRUE(session.PressToolButton("Line"));
    auto* row = dynamic_cast<LineCollection*>(session.Box().CurrentTool()->CurrentObject());
    ASSERT_NE(row, nullptr);
    session.CursorAt(300, 300);
    session.Click(1);
    session.CursorAt(600, 300);
    session.Click(1);
    const std::size_t rowBalls = row->GetChildren().size();
    ASSERT_GT(rowBalls, 3u);
    const float rowStep = row->GetChildren()[1]->m_position.x - row->GetChildren()[0]->m_position.x;

    // Two props: a Ctrl-click links the second to the first, and the set is
    // saved under a typed name.
    Object* first = Place(session, "Prop", 800, 300);
    Object* second = Place(session, "Prop", 900, 300);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    session.CursorAt(800, 300);
    session.Click(1);
    ASSERT_EQ(session.Box().CurrentTool()->CurrentObject(), first);
    session.CursorAt(900, 300);
    session.ClickWith(kCtrl);
    auto* basisTool = dynamic_cast<BasisTool*>(session.Box().CurrentTool());
    ASSERT_NE(basisTool, nullptr);
    ASSERT_NE(first->m_parent, nullptr);
    EXPECT_EQ(first->m_parent, second->m_parent);
    ASSERT_TRUE(bars::PressButton(basisTool->Bars()[2]->GetBar(), "SaveBasis"));
    ASSERT_TRUE(basisTool->m_nameBarOpen);
    bars::EntryInfo name;
    ASSERT_TRUE(bars::GetEntry(basisTool->Bars()[static_cast<std::size_t>(basisTool->m_nameBarIndex)]->GetBar(),
                               "Name", name));
    *static_cast<std::string*>(name.address) = "Rocks";
    session.Frames(2);
    EXPECT_FALSE(basisTool->m_nameBarOpen);
    EXPECT_TRUE(std::filesystem::exists(session.scratch.Path("Assets/Collections/Rocks.xml")));
    session.Click(3);
    EXPECT_EQ(first->m_parent, second->m_parent);

    // A booster tube: four clicks make a segment and a Ctrl-click ends it.
    auto* tube =
        dynamic_cast<BoosterTube*>(session.DrawWith("BoosterTube", {{200, 150}, {500, 150}, {800, 150}, {1100, 150}}));
    ASSERT_NE(tube, nullptr);
    auto* tubeTool = dynamic_cast<BoosterTubeTool*>(session.Box().CurrentTool());
    ASSERT_NE(tubeTool, nullptr);
    ASSERT_EQ(tube->GetCurve()->m_segments.size(), 1u);
    ASSERT_GT(tube->GetChildren().size(), 1u);

    // Ctrl-click on a ring selects the tube; balls are tiled into lane 1.
    session.CursorAt(200, 150);
    session.ClickWith(kCtrl);
    ASSERT_EQ(session.Box().CurrentTool(), tubeTool);
    ASSERT_TRUE(tubeTool->IsSelected());
    ASSERT_TRUE(bars::PressButton(tubeTool->Bars()[2]->GetBar(), "TileZepaball"));
    session.WheelWith(kAlt, 1);
    EXPECT_FLOAT_EQ(tube->m_lane, 1.0f);
    session.CursorAt(210, 150);
    session.Click(1);
    session.CursorAt(1090, 150);
    session.Click(1);
    EXPECT_FLOAT_EQ(tube->m_lane, 0.0f);
    ASSERT_GE(tube->m_committedObjects.size(), 2u);
    const std::size_t tiled = tube->m_committedObjects.size();
    const float laneY = tube->m_committedObjects[0]->m_position.y;
    const float curveY = tube->GetCurve()->m_segments[0].PointAt(0.5f).y;
    EXPECT_NEAR(std::fabs(laneY - curveY), BoosterTube::kLaneOffset, 5.0f);
    session.Click(3);

    session.Tap(kKeyQ);
    const std::string saved = session.scratch.Path("Assets/Levels/Fresh.xml");
    std::vector<Vector3> savedZones;
    const std::vector<Vector3> savedPoints = SavedLandPoints(saved, savedZones);
    ASSERT_EQ(savedPoints.size(), movedPoints.size());
    for (std::size_t i = 0; i < savedPoints.size(); ++i) EXPECT_TRUE(Near(savedPoints[i], movedPoints[i], 0.01f));
    ASSERT_EQ(savedZones.size(), 1u);
    EXPECT_TRUE(Near(savedZones[0], movedZone, 0.01f));

    // A fresh engine on the same tree.
    GameEngine again;
    again.Init();
    again.SetFixedFrameDt(0.016f);
    again.GetGameStateManager().SetRootFolder(session.scratch.Path());
    again.GetSerializer().SetRootFolder(session.scratch.Path());
    again.GetCollectionRegister().SetFolder(session.scratch.Path("Assets/Collections"));
    again.GetCollectionRegister().Init();
    again.GetGameStateManager().ScanLevels();
    auto go = MakeMessage<MsgGoToLevelNamed>();
    go.name = "Fresh";
    again.Bus().Broadcast(go);
    again.RunFrame();

    const std::vector<Object*> lands = Live(again, ObjectType::Land);
    Land* read = nullptr;
    for (Object* each : lands) {
        if (!each->m_disabled) read = dynamic_cast<Land*>(each);
    }
    ASSERT_NE(read, nullptr);
    EXPECT_FLOAT_EQ(read->GetDepth(), 100.0f);
    ASSERT_EQ(read->GetPolygon()->m_points.size(), movedPoints.size());
    EXPECT_TRUE(Near(read->GetPolygon()->m_points[0], movedPoints[0], 1.0f));
    ASSERT_EQ(read->m_blendZones.size(), 1u);

    const std::vector<Object*> rows = Live(again, ObjectType::LineCollection);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]->GetChildren().size(), rowBalls);
    EXPECT_NEAR(rows[0]->GetChildren()[1]->m_position.x - rows[0]->GetChildren()[0]->m_position.x, rowStep, 0.5f);

    const std::vector<Object*> sets = Live(again, ObjectType::ArtPropBasis);
    std::size_t levelSets = 0;
    for (Object* set : sets) {
        if (set->m_disabled) continue;
        ++levelSets;
        EXPECT_EQ(set->GetChildren().size(), 2u);
        EXPECT_EQ(static_cast<Basis*>(set)->m_basisName, "Rocks");
    }
    EXPECT_EQ(levelSets, 1u);
    EXPECT_NE(again.GetCollectionRegister().Find("Rocks"), nullptr);

    ASSERT_EQ(Live(again, ObjectType::BoosterTube).size(), 1u);
    std::size_t inTube = 0;
    for (Object* ball : Live(again, ObjectType::ZepaBall)) {
        if (!static_cast<ZepaBall*>(ball)->m_inBoosterTube) continue;
        ++inTube;
        EXPECT_NEAR(ball->m_position.y, laneY, 1.0f);
    }
    EXPECT_EQ(inTube, tiled);
    again.Shutdown();
}

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/tools/CollectionShapeTool.h"
#include "editor/tools/DeathBallTool.h"
#include "editor/tools/LightTool.h"
#include "editor/tools/TrampolineTool.h"
#include "editor/tools/VineTool.h"
#include "editor/tools/ZepaBallTool.h"
#include "engine/Audio.h"
#include "engine/ConsoleCapture.h"
#include "objects/LineCollection.h"
#include "physics/Rope.h"
#include "rendering/MeshRenderable.h"
#include "world/DeathBall.h"
#include "world/Light.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"
#include "world/Trampoline.h"
#include "world/Vine.h"
#include "world/ZepaBall.h"

namespace {

constexpr uint16_t kKeyQ = 113;

// Places an object with the tool of a "Tools" button at a pixel, drops it
// and clicks it again, so that its own tool selects it.
Object* PlaceAndSelect(EditorSession& session, const char* button, int x, int y) {
    EXPECT_TRUE(session.PressToolButton(button));
    Object* object = session.Box().CurrentTool()->CurrentObject();
    EXPECT_NE(object, nullptr);
    session.CursorAt(x, y);
    session.Click(1);
    session.Click(1);
    EXPECT_EQ(session.Box().CurrentTool()->CurrentObject(), object);
    return object;
}

// Writes a value into a bar variable of the current tool, as typing does.
template <class T>
void SetBarValue(EditorSession& session, std::size_t bar, const char* name, T value) {
    bars::EntryInfo entry;
    ASSERT_TRUE(bars::GetEntry(session.Box().CurrentTool()->Bars()[bar]->GetBar(), name, entry)) << name;
    *static_cast<T*>(entry.address) = value;
    session.Frames(1);
}

bool Near(const Vector4& a, const Vector4& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

template <class T>
std::vector<T*> Live(GameEngine& engine, int32_t type) {
    auto all = MakeMessage<MsgGetObjectsOfType>();
    all.type = type;
    engine.Bus().Broadcast(all);
    std::vector<T*> found;
    for (int32_t i = 0; i < all.count; ++i) {
        auto* object = dynamic_cast<T*>(all.objects[i]);
        if (object != nullptr && !object->IsDead() && !object->m_disabled) found.push_back(object);
    }
    return found;
}

}  // namespace

// A level built from the template with a point light, an attack death ball,
// a trampoline and a gold ball, each tuned on its tool's bar; 'q' writes it,
// and a fresh engine on the same tree finds every one with its values.
TEST(ObjectToolsSession, ALevelOfLightsBallsAndToysIsFoundAfterARestart) {
    EditorSession session;
    session.OpenEditor();

    auto* light = dynamic_cast<Light*>(PlaceAndSelect(session, "Point", 300, 300));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(session.Box().CurrentTool()->m_toolPath, "Light/Point");
    EXPECT_EQ(light->m_lightType, Light::Kind::Point);
    SetBarValue(session, 1, "Radius", 640.0f);
    EXPECT_FLOAT_EQ(light->m_radius, 640.0f);
    const Vector4 lightAt = light->m_position;
    session.Click(3);

    auto* ball = dynamic_cast<DeathBall*>(PlaceAndSelect(session, "AttackDeathBall", 500, 300));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(session.Box().CurrentTool()->m_toolPath, "DeathBall/AttackDeathBall");
    ASSERT_NE(ball->m_behavior, nullptr);
    EXPECT_EQ(ball->m_behavior->GetType(), DeathBallBehavior::Kind::Attack);
    SetBarValue(session, 1, "SPEED", 777.0f);
    SetBarValue(session, 1, "RUMBLE_ANGLE", 3.5f);
    EXPECT_FLOAT_EQ(ball->m_behavior->m_speedOrForce, 777.0f);
    const Vector4 ballAt = ball->m_position;
    session.Click(3);

    auto* trampoline = dynamic_cast<Trampoline*>(PlaceAndSelect(session, "Trampoline", 700, 300));
    ASSERT_NE(trampoline, nullptr);
    SetBarValue(session, 1, "FORCE", 1234.0f);
    SetBarValue(session, 1, "SCALE", 1.5f);
    EXPECT_FLOAT_EQ(trampoline->m_trampolineForce, 1234.0f);
    EXPECT_FLOAT_EQ(trampoline->m_scale.y, 1.5f);
    const Vector4 trampolineAt = trampoline->m_position;
    session.Click(3);

    // A new ball shows its mesh while it follows the cursor.
    ASSERT_TRUE(session.PressToolButton("Single"));
    auto* gold = dynamic_cast<ZepaBall*>(session.Box().CurrentTool()->CurrentObject());
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(gold->GetMeshRenderable(), nullptr);
    EXPECT_EQ(gold->GetMeshRenderable()->GetArtName(), "ZepaNormal");
    EXPECT_GT(gold->m_bounds.x, 0.0f);
    session.CursorAt(900, 300);
    session.Click(1);
    session.Click(1);
    ASSERT_EQ(session.Box().CurrentTool()->CurrentObject(), gold);
    SetBarValue(session, 1, "ZepaType", 1);
    EXPECT_EQ(gold->m_ballKind, 1);
    const Vector4 goldAt = gold->m_position;
    session.Click(3);

    session.Tap(kKeyQ);
    // The saved ball carries its mesh and its size.
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(session.scratch.Path("Assets/Levels/Fresh.xml").c_str()));
    const TiXmlElement* saved = document.RootElement()->FirstChildElement("Objects")->FirstChildElement("ZepaBall");
    ASSERT_NE(saved, nullptr);
    bool meshed = false;
    bool sized = false;
    for (const TiXmlElement* e = saved->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        int kind = 0;
        if (e->QueryIntAttribute("RenderableType", &kind) == TIXML_SUCCESS && kind == 1) meshed = true;
        for (const TiXmlElement* c = e->FirstChildElement("Extent"); c != nullptr; c = nullptr) {
            double x = 0;
            c->QueryDoubleAttribute("x", &x);
            sized = x > 0.0;
        }
    }
    EXPECT_TRUE(meshed);
    EXPECT_TRUE(sized);

    Restart again(session);
    const std::vector<Light*> lights = Live<Light>(again.engine, ObjectType::Light);
    const Light* point = nullptr;
    for (const Light* each : lights) {
        if (each->m_lightType == Light::Kind::Point) point = each;
    }
    ASSERT_NE(point, nullptr);
    EXPECT_FLOAT_EQ(point->m_radius, 640.0f);
    EXPECT_TRUE(Near(point->m_position, lightAt, 1.0f));

    const std::vector<DeathBall*> balls = Live<DeathBall>(again.engine, ObjectType::DeathBall);
    ASSERT_EQ(balls.size(), 1u);
    ASSERT_NE(balls[0]->m_behavior, nullptr);
    EXPECT_EQ(balls[0]->m_behavior->GetType(), DeathBallBehavior::Kind::Attack);
    EXPECT_FLOAT_EQ(balls[0]->m_behavior->m_speedOrForce, 777.0f);
    EXPECT_FLOAT_EQ(balls[0]->m_behavior->m_rumbleAngle, 3.5f);
    EXPECT_TRUE(Near(balls[0]->m_position, ballAt, 1.0f));

    const std::vector<Trampoline*> trampolines = Live<Trampoline>(again.engine, ObjectType::Trampoline);
    ASSERT_EQ(trampolines.size(), 1u);
    EXPECT_FLOAT_EQ(trampolines[0]->m_trampolineForce, 1234.0f);
    EXPECT_FLOAT_EQ(trampolines[0]->m_scale.x, 1.5f);
    EXPECT_TRUE(Near(trampolines[0]->m_position, trampolineAt, 1.0f));

    const std::vector<ZepaBall*> zepaballs = Live<ZepaBall>(again.engine, ObjectType::ZepaBall);
    ASSERT_EQ(zepaballs.size(), 1u);
    EXPECT_EQ(zepaballs[0]->m_ballKind, 1);
    ASSERT_NE(zepaballs[0]->GetMeshRenderable(), nullptr);
    EXPECT_EQ(zepaballs[0]->GetMeshRenderable()->GetArtName(), "ZepaGold");
    EXPECT_TRUE(Near(zepaballs[0]->m_position, goldAt, 1.0f));
}

// A click on a spot light opens the spot light tool with it; a point light
// the point light tool.
TEST(ObjectToolsSession, AClickOnALightOpensTheToolOfItsKind) {
    EditorSession session;
    session.OpenEditor();
    for (const char* button : {"Spot", "Point"}) {
        SCOPED_TRACE(button);
        Object* light = PlaceAndSelect(session, button, 400, 300);
        EXPECT_EQ(session.Box().CurrentTool()->GetShortName(), button);
        EXPECT_TRUE(session.Box().CurrentTool()->IsSelected());
        session.Click(3);
        ASSERT_NE(light, nullptr);
        light->Kill();
        session.Frames(1);
    }
    // The directional light tool borrows the level's light, and a right
    // click leaves it in the level.
    auto level = MakeMessage<MsgGetLevelLight>();
    session.engine.Bus().Broadcast(level);
    ASSERT_NE(level.light, nullptr);
    ASSERT_TRUE(session.PressToolButton("Directional"));
    EXPECT_EQ(session.Box().CurrentTool()->CurrentObject(), level.light);
    session.Click(3);
    EXPECT_FALSE(level.light->IsDead());
}

// Changing a behaviour value of one attacking ball changes every attacking
// ball, and no following one; the scale reaches every death ball.
TEST(ObjectToolsSession, DeathBallValuesAreSharedByTheBallsOfOneBehaviour) {
    EditorSession session;
    session.OpenEditor();
    auto* follower = dynamic_cast<DeathBall*>(PlaceAndSelect(session, "FollowDeathBall", 300, 300));
    session.Click(3);
    auto* other = dynamic_cast<DeathBall*>(PlaceAndSelect(session, "AttackDeathBall", 500, 300));
    session.Click(3);
    auto* edited = dynamic_cast<DeathBall*>(PlaceAndSelect(session, "AttackDeathBall", 700, 300));
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(edited, nullptr);
    const float followSpeed = follower->m_behavior->m_speedOrForce;
    SetBarValue(session, 1, "SPEED", 505.0f);
    SetBarValue(session, 1, "PREPARATION", 0.25f);
    SetBarValue(session, 1, "SCALE", 2.0f);
    EXPECT_FLOAT_EQ(other->m_behavior->m_speedOrForce, 505.0f);
    EXPECT_FLOAT_EQ(other->m_behavior->m_prepareTime, 0.25f);
    EXPECT_FLOAT_EQ(follower->m_behavior->m_speedOrForce, followSpeed);
    EXPECT_FLOAT_EQ(follower->m_scale.x, 2.0f);

    // A copy of an attacking ball keeps all its behaviour's values.
    edited->m_behavior->m_rumbleFrequency = 17.0f;
    auto* copy = dynamic_cast<DeathBall*>(edited->Clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->m_behavior, nullptr);
    EXPECT_FLOAT_EQ(copy->m_behavior->m_rumbleFrequency, 17.0f);
    EXPECT_FLOAT_EQ(copy->m_behavior->m_speedOrForce, 505.0f);
}

// The content gives the ball rows at least two notes to pick from, and the
// row's balls get the notes, never the collect chime listed last.
TEST(ObjectToolsSession, ABallRowGetsTheShippedBallNotes) {
    EditorSession session;
    auto audio = MakeMessage<MsgGetAudio>();
    session.engine.Bus().Broadcast(audio);
    ASSERT_NE(audio.audio, nullptr);
    std::vector<std::string> notes;
    for (const auto& [name, entry] : audio.audio->GetSounds()) {
        if (name.rfind("Zepaball", 0) == 0) notes.push_back(name);
    }
    ASSERT_GE(notes.size(), 2u);
    session.OpenEditor();
    ASSERT_TRUE(session.PressToolButton("Line"));
    auto* row = dynamic_cast<LineCollection*>(session.Box().CurrentTool()->CurrentObject());
    ASSERT_NE(row, nullptr);
    session.CursorAt(300, 300);
    session.Click(1);
    session.CursorAt(700, 300);
    session.Click(1);
    auto* tool = dynamic_cast<CollectionShapeTool*>(session.Box().CurrentTool());
    ASSERT_NE(tool, nullptr);
    tool->Select(row);
    tool->AssignNewSounds();
    ASSERT_FALSE(row->GetChildren().empty());
    for (Object* child : row->GetChildren()) {
        const std::string& sound = static_cast<ZepaBall*>(child)->m_soundName;
        EXPECT_EQ(sound.rfind("Zepaball", 0), 0u) << sound;
        EXPECT_NE(sound, notes.back());
    }
}

// A vine drawn as a line hangs from its pinned top; a line of no length
// makes a vine of no links that asks for no mass, and a cancelled line
// leaves no vine behind.
TEST(ObjectToolsSession, AVineIsDrawnAsALineAndAnEmptyOneAsksForNoMass) {
    EditorSession session;
    session.OpenEditor();
    const std::size_t before = session.LiveOfType(ObjectType::Vine).size();
    ASSERT_TRUE(session.PressToolButton("Vines"));
    auto* vine = dynamic_cast<Vine*>(session.Box().CurrentTool()->CurrentObject());
    ASSERT_NE(vine, nullptr);
    EXPECT_TRUE(vine->m_disabled);
    session.CursorAt(400, 600);
    session.Click(1);
    session.CursorAt(400, 400);
    session.Click(1);
    EXPECT_FALSE(vine->m_disabled);
    EXPECT_FALSE(session.Box().CurrentTool()->IsPlacing());
    ASSERT_NE(vine->GetRope(), nullptr);
    EXPECT_GT(vine->SegmentCount(), 1);
    ASSERT_EQ(vine->Pins().size(), 1u);
    EXPECT_EQ(vine->Pins()[0].massIndex, 0);

    ASSERT_TRUE(session.PressToolButton("Vines"));
    auto* empty = dynamic_cast<Vine*>(session.Box().CurrentTool()->CurrentObject());
    ASSERT_NE(empty, nullptr);
    session.CursorAt(600, 500);
    session.Click(1);
    session.Click(1);
    EXPECT_EQ(empty->SegmentCount(), 0);
    EXPECT_TRUE(empty->Pins().empty());
    empty->Reset();
    empty->PinMass(0);
    session.Frames(2);

    ASSERT_TRUE(session.PressToolButton("Vines"));
    // A right click takes back the first point, the next one cancels.
    session.CursorAt(700, 500);
    session.Click(1);
    session.Click(3);
    EXPECT_TRUE(session.Box().CurrentTool()->IsPlacing());
    session.Click(3);
    session.Frames(2);
    EXPECT_FALSE(session.Box().CurrentTool()->IsPlacing());
    EXPECT_EQ(session.LiveOfType(ObjectType::Vine).size(), before + 2);
}

// Opening the level's light and leaving it unedited writes nothing into it:
// a diffuse that a division by its bloom cannot give back exactly, and a
// direction that is not of unit length, stay as they were stored.
TEST(ObjectToolsSession, AnUneditedLightKeepsItsStoredValues) {
    EditorSession session;
    session.OpenEditor();
    auto level = MakeMessage<MsgGetLevelLight>();
    session.engine.Bus().Broadcast(level);
    ASSERT_NE(level.light, nullptr);
    Light& light = *level.light;
    light.m_bloomFactor = 3.0f;
    light.m_diffuse = Vector3(0.1f, 0.2f, 0.7f);
    light.m_lightDirection = Vector3(0.0f, -2.0f, 1.0f);
    const Vector3 diffuse = light.m_diffuse;
    const Vector3 direction = light.m_lightDirection;
    ASSERT_TRUE(session.PressToolButton("Directional"));
    ASSERT_EQ(session.Box().CurrentTool()->CurrentObject(), &light);
    session.Frames(3);
    EXPECT_EQ(light.m_diffuse, diffuse);
    EXPECT_EQ(light.m_lightDirection, direction);
    // An edit of the bar writes the light: the bloom scales the diffuse.
    SetBarValue(session, 1, "Bloom", 2.0f);
    EXPECT_FLOAT_EQ(light.m_bloomFactor, 2.0f);
    EXPECT_NEAR(light.m_diffuse.z, 0.7f / 3.0f * 2.0f, 1e-5f);
    session.Click(3);
    EXPECT_FALSE(light.IsDead());
}

// A tunnel makes its two portals 250 either side of it, facing each other,
// and carries them while it follows the cursor; a portal is the portal
// tool's, which has no button of its own.
TEST(ObjectToolsSession, ATunnelPlacesItsPortalsEitherSide) {
    EditorSession session;
    session.OpenEditor();
    EXPECT_FALSE(session.PressToolButton("Portal"));
    ASSERT_TRUE(session.PressToolButton("Portals"));
    ObjectPtr<Object> held(session.Box().CurrentTool()->CurrentObject());
    auto* tunnel = dynamic_cast<PortalTunnel*>(held.Get());
    ASSERT_NE(tunnel, nullptr);
    session.CursorAt(500, 400);
    session.Frames(2);
    session.CursorAt(700, 350);
    session.Frames(2);
    session.Click(1);
    Portal* a = tunnel->PortalA();
    Portal* b = tunnel->PortalB();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(a->m_position.x, tunnel->m_position.x + 250.0f, 0.5f);
    EXPECT_NEAR(b->m_position.x, tunnel->m_position.x - 250.0f, 0.5f);
    EXPECT_NEAR(a->m_position.y, tunnel->m_position.y, 0.5f);
    EXPECT_FLOAT_EQ(a->m_portalDirection, -1.0f);
    EXPECT_FLOAT_EQ(b->m_portalDirection, 1.0f);
    session.Click(3);
    Tool* portalTool = session.Box().ToolFor(a);
    ASSERT_NE(portalTool, nullptr);
    EXPECT_EQ(portalTool->m_toolPath, "Portal");
}

// A tunnel copied with Ctrl + c, and one stamped with Ctrl + click, carry
// portals of their own: each copy is saved with both its ends and comes back
// with them, the original keeping its own.
TEST(ObjectToolsSession, ACopiedTunnelHasPortalsOfItsOwn) {
    constexpr uint16_t kCtrl = 224;
    constexpr uint16_t kKeyC = 99;
    EditorSession session;
    session.OpenEditor();
    ObjectPtr<Object> original(PlaceAndSelect(session, "Portals", 500, 300));
    auto* tunnel = dynamic_cast<PortalTunnel*>(original.Get());
    ASSERT_NE(tunnel, nullptr);
    session.KeyDown(kCtrl);
    session.Frames(1);
    session.Tap(kKeyC);
    session.KeyUp(kCtrl);
    session.Frames(1);
    auto* copy = dynamic_cast<PortalTunnel*>(session.Box().CurrentTool()->CurrentObject());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, tunnel);
    session.CursorAt(500, 700);
    // Ctrl + click leaves the copy and stamps another.
    session.ClickWith(kCtrl);
    session.CursorAt(1100, 700);
    session.Click(1);
    session.Click(3);

    const std::vector<PortalTunnel*> tunnels = Live<PortalTunnel>(session.engine, ObjectType::PortalTunnel);
    ASSERT_EQ(tunnels.size(), 3u);
    std::vector<const Portal*> ends;
    for (const PortalTunnel* each : tunnels) {
        SCOPED_TRACE(each->m_position.x);
        ASSERT_NE(each->PortalA(), nullptr);
        ASSERT_NE(each->PortalB(), nullptr);
        EXPECT_NEAR(each->PortalA()->m_position.x, each->m_position.x + 250.0f, 0.5f);
        EXPECT_NEAR(each->PortalB()->m_position.x, each->m_position.x - 250.0f, 0.5f);
        EXPECT_NEAR(each->PortalA()->m_position.y, each->m_position.y, 0.5f);
        EXPECT_FLOAT_EQ(each->PortalA()->m_portalDirection, -1.0f);
        EXPECT_FLOAT_EQ(each->PortalB()->m_portalDirection, 1.0f);
        ends.push_back(each->PortalA());
        ends.push_back(each->PortalB());
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
        for (std::size_t j = i + 1; j < ends.size(); ++j) EXPECT_NE(ends[i], ends[j]);
    }

    session.Tap(kKeyQ);
    ScopedConsoleCapture console;
    Restart again(session);
    const std::vector<PortalTunnel*> read = Live<PortalTunnel>(again.engine, ObjectType::PortalTunnel);
    EXPECT_EQ(read.size(), 3u);
    for (const PortalTunnel* each : read) {
        EXPECT_NE(each->PortalA(), nullptr);
        EXPECT_NE(each->PortalB(), nullptr);
    }
    EXPECT_FALSE(console.Contains("has no \"Portal\"")) << console.Text();
}

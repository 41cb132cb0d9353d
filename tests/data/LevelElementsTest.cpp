/*
 * Checks that level objects keep their values through a level file, and that text format, defaults
 * and nesting are as expected. In the table-driven round trip, one lambda sets values, the fixture
 * saves, restarts and loads, and a second lambda compares what came back. The other tests either
 * feed hand-written level text to the reader or search the saved text for what the writer
 * produced. Where a test saves and then loads, a restart stands between the two, so the compared
 * objects come from the file, and pointers taken before it are not used afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/LevelTestSupport.h"
#include "logic/CircleMoverItem.h"
#include "logic/LevitationItem.h"
#include "logic/PathEffect.h"
#include "logic/PolygonMoverItem.h"
#include "logic/RotationItem.h"
#include "logic/TargetItem.h"
#include "objects/CircleCollection.h"
#include "objects/LineCollection.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "world/ArtProp.h"
#include "world/Battle.h"
#include "world/BattleGate.h"
#include "world/CameraTrigger.h"
#include "world/DeathBall.h"
#include "world/DirectiveTrigger.h"
#include "world/Gate.h"
#include "world/Hornet.h"
#include "world/Land.h"
#include "world/LaunchPole.h"
#include "world/MagnetPlanet.h"
#include "world/Light.h"
#include "world/MoveTrigger.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"
#include "world/RotatorPlanet.h"
#include "world/RotatorPole.h"
#include "world/Snail.h"
#include "world/SwingerPole.h"
#include "world/Switch.h"
#include "world/SwitchGate.h"
#include "world/Tiger.h"
#include "world/VultureSpawner.h"
#include "world/Wall.h"
#include "world/ZepaBall.h"

// Every kind's element: an object of the kind is made with distinct values,
// written in a level, read back by a fresh engine and compared field by field.

namespace {

// One row of the round trip. The two lambdas see different objects: fill gets the one about to be
// saved, check gets the one found after the restart and load. They share nothing, so an expected
// value has to be repeated as a literal in both.
struct KindCase {
    // Labels failures and nothing else, so it need not match an element name. It also tells apart
    // rows that share a type, such as the two camera rows.
    const char* name;
    int32_t type;
    // Receives the fixture as well, because a row may need further objects in the same level: the
    // tunnel row creates its two portals through it.
    std::function<void(LevelFixture&, Object&)> fill;
    std::function<void(Object&)> check;
};

class LevelElements : public LevelFixture {
protected:
    // Writes a level holding the one object, reads it back, and answers the
    // first enabled object of the type in the new engine.
    Object* RoundTrip(const KindCase& kind) {
        LevelState& level = NewLevel("Kinds");
        Object* object = Create(kind.type);
        // EXPECT with a manual return, since the ASSERT macros return without a value and cannot
        // be used in a function that returns a pointer.
        EXPECT_NE(object, nullptr) << kind.name;
        if (object == nullptr) return nullptr;
        // Common values for all rows, set before fill so that a row can still overwrite them. The
        // test compares x with 123 afterwards, and the green value 0.5 is the mark by which the
        // object is found again, so a fill that changes m_color.y would lose it.
        object->m_position = Vector4(123.0f, -45.0f, -200.0f, 0.0f);
        object->m_color = Vector4(0.25f, 0.5f, 0.75f, 1.0f);
        object->m_locked = false;
        kind.fill(*this, *object);
        EXPECT_TRUE(Save(level)) << kind.name;
        // From here on the local level and object must not be touched; they belong to the state
        // before the restart.
        Restart();
        EXPECT_NE(Load("Kinds"), nullptr) << kind.name;
        // The object placed by the test, not the level's own light or pods.
        std::vector<Object*> found = OfType(kind.type, false);
        for (Object* candidate : found) {
            // An exact comparison is enough here: 0.5 has an exact binary form and also survives
            // being written with six decimals.
            if (candidate->m_color.y == 0.5f) return candidate;
        }
        // With no marked object the first of the type is answered, so a lost colour shows up as
        // failed value checks rather than as a missing object. Null means that the load produced
        // nothing of this type.
        return found.empty() ? nullptr : found.front();
    }
};

// The table is built on the first call and then shared by reference. That works because the
// lambdas capture nothing and so carry no state from one row to the next.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {"LaunchPole", ObjectType::LaunchPole,
         [](LevelFixture&, Object& o) {
             auto& pole = static_cast<LaunchPole&>(o);
             pole.m_force = 650.0f;
             pole.m_onTrigger = true;
         },
         [](Object& o) {
             auto& pole = static_cast<LaunchPole&>(o);
             EXPECT_EQ(pole.m_force, 650.0f);
             EXPECT_TRUE(pole.m_onTrigger);
         }},
        {"SwingerPole", ObjectType::SwingerPole,
         [](LevelFixture&, Object& o) { static_cast<SwingerPole&>(o).m_maxTongueLength = 420.0f; },
         [](Object& o) { EXPECT_EQ(static_cast<SwingerPole&>(o).m_maxTongueLength, 420.0f); }},
        {"RotatorPole", ObjectType::RotatorPole,
         [](LevelFixture&, Object& o) {
             static_cast<RotatorPole&>(o).m_radius = 90.0f;
             // False on purpose: a pole whose file lacks the direction reads as true, so only a
             // value that was really written and read can pass.
             static_cast<RotatorPole&>(o).m_rotationDirection = false;
         },
         [](Object& o) {
             EXPECT_EQ(static_cast<RotatorPole&>(o).m_radius, 90.0f);
             EXPECT_FALSE(static_cast<RotatorPole&>(o).m_rotationDirection);
         }},
        {"Camera", ObjectType::CameraTrigger,
         [](LevelFixture&, Object& o) {
             auto& camera = static_cast<CameraTrigger&>(o);
             camera.m_cameraKind = 3;
             camera.m_scale.x = 40.0f;
             camera.m_pose.m_zoom = 2.5f;
             camera.m_pose.m_cameraType = 3;
         },
         [](Object& o) {
             auto& camera = static_cast<CameraTrigger&>(o);
             EXPECT_EQ(camera.m_cameraKind, 3);
             // The width is twice the scale, so the 40 set in m_scale.x is expected back as 80.
             EXPECT_EQ(camera.GetWidth(), 80.0f);
             EXPECT_EQ(camera.m_pose.m_zoom, 2.5f);
             // A camera of kind 3 keeps its single pose in m_pose and leaves the list empty; the
             // next row covers kind 5, which fills the list.
             EXPECT_TRUE(camera.m_poses.empty());
         }},
        {"CutSceneCamera", ObjectType::CameraTrigger,
         [](LevelFixture&, Object& o) {
             auto& camera = static_cast<CameraTrigger&>(o);
             camera.m_cameraKind = 5;
             camera.m_poses.resize(3);
             // Only the last of three poses is changed. Finding 77 at index 2 shows that the count
             // and the order were both kept.
             camera.m_poses[2].m_cutTime = 77;
         },
         [](Object& o) {
             auto& camera = static_cast<CameraTrigger&>(o);
             // Guards the index below. An ASSERT inside a check lambda leaves just that lambda, so
             // the loop in the test goes on to the next kind.
             ASSERT_EQ(camera.m_poses.size(), 3u);
             EXPECT_EQ(camera.m_poses[2].m_cutTime, 77);
         }},
        {"DeathTrigger", ObjectType::LogicalDeathTrigger, [](LevelFixture&, Object&) {},
         [](Object& o) { EXPECT_EQ(o.GetType(), ObjectType::LogicalDeathTrigger); }},
        {"Land", ObjectType::Land,
         [](LevelFixture&, Object& o) {
             auto& land = static_cast<Land&>(o);
             land.BuildShapes();
             // Gives the points (0, 0), (100, 50), (150, 75), (100, 50) and (0, 0), y being half
             // of x. The outline runs out and back over the same places, so repeated points have
             // to be kept for the count of five to hold. Index 2 is the one point with x = 150.
             for (float x : {0.0f, 100.0f, 150.0f, 100.0f, 0.0f}) land.AddVertex(x, x * 0.5f, -200.0f);
             land.ClosePolygon(false);
             land.m_blendZones.push_back({Vector3(1, 2, 3), Vector3(4, 5, 6), true});
             // The two zones differ in their flag and in their vectors, so zones that were swapped
             // or merged would be noticed.
             land.m_blendZones.push_back({Vector3(7, 8, 9), Vector3(1, 1, 1), false});
         },
         [](Object& o) {
             auto& land = static_cast<Land&>(o);
             ASSERT_NE(land.GetPolygon(), nullptr);
             ASSERT_EQ(land.GetPolygon()->m_points.size(), 5u);
             EXPECT_EQ(land.GetPolygon()->m_points[2].x, 150.0f);
             EXPECT_EQ(land.GetPolygon()->m_points[2].y, 75.0f);
             ASSERT_EQ(land.m_blendZones.size(), 2u);
             EXPECT_TRUE(land.m_blendZones[0].clockWise);
             EXPECT_FALSE(land.m_blendZones[1].clockWise);
             EXPECT_EQ(land.m_blendZones[1].begin.z, 9.0f);
         }},
        {"ZepaBall", ObjectType::ZepaBall,
         [](LevelFixture&, Object& o) {
             auto& ball = static_cast<ZepaBall&>(o);
             ball.m_ballKind = 2;
             ball.m_diamondCollected = true;
             ball.m_soundName = "Chime";
         },
         [](Object& o) {
             auto& ball = static_cast<ZepaBall&>(o);
             EXPECT_EQ(ball.m_ballKind, 2);
             EXPECT_TRUE(ball.m_diamondCollected);
             EXPECT_EQ(ball.m_soundName, "Chime");
         }},
        {"ArtProp", ObjectType::ArtProp, [](LevelFixture&, Object& o) { static_cast<ArtProp&>(o).m_propType = 6; },
         [](Object& o) { EXPECT_EQ(static_cast<ArtProp&>(o).m_propType, 6); }},
        {"PortalTunnel", ObjectType::PortalTunnel,
         [](LevelFixture& f, Object& o) {
             auto& tunnel = static_cast<PortalTunnel&>(o);
             // The portals are separate objects in the level, and the tunnel just refers to them.
             // Moving a to x = 10 makes it possible to see that the two references were not
             // exchanged on the way.
             auto* a = f.CreateAs<Portal>(ObjectType::Portal);
             auto* b = f.CreateAs<Portal>(ObjectType::Portal);
             a->m_portalDirection = -0.5f;
             b->m_portalDirection = 0.0f;
             a->m_position.x = 10.0f;
             tunnel.m_portalA = a;
             tunnel.m_portalB = b;
         },
         [](Object& o) {
             auto& tunnel = static_cast<PortalTunnel&>(o);
             // The cast yields null both for an empty reference and for an object that is not a
             // portal, so the ASSERT below covers either case.
             auto* a = dynamic_cast<Portal*>(tunnel.m_portalA.Get());
             auto* b = dynamic_cast<Portal*>(tunnel.m_portalB.Get());
             ASSERT_NE(a, nullptr);
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(a->m_position.x, 10.0f);
             // The direction vector follows from the stored number: -0.5 on portal a gives z = -1,
             // and 0 on portal b gives z = 1.
             EXPECT_EQ(a->m_direction.z, -1.0f);
             EXPECT_EQ(b->m_direction.z, 1.0f);
         }},
        // A level saved with planets keeps them, each of its own kind.
        {"MagnetPlanet", ObjectType::MagnetPlanet, [](LevelFixture&, Object& o) { o.m_position.y = -45.0f; },
         [](Object& o) { EXPECT_NE(dynamic_cast<MagnetPlanet*>(&o), nullptr); }},
        {"RotatorPlanet", ObjectType::RotatorPlanet, [](LevelFixture&, Object&) {},
         [](Object& o) { EXPECT_NE(dynamic_cast<RotatorPlanet*>(&o), nullptr); }},
        {"DeathBall", ObjectType::DeathBall, [](LevelFixture&, Object& o) { static_cast<DeathBall&>(o).SetBehavior(3); },
         [](Object& o) {
             auto& ball = static_cast<DeathBall&>(o);
             // The behavior is a separate object behind a pointer, so its presence has to be
             // settled before its type can be asked.
             ASSERT_NE(ball.m_behavior, nullptr);
             EXPECT_EQ(ball.m_behavior->GetType(), 3);
         }},
        {"LineCollection", ObjectType::LineCollection,
         [](LevelFixture&, Object& o) {
             auto& line = static_cast<LineCollection&>(o);
             // The shapes have to exist first, because the next line goes through GetLine()
             // without a null check.
             line.BuildShapes();
             line.GetLine()->SetEndPoints(Vector3(0, 0, 0), Vector3(300, 20, 0));
             line.m_travelType = 2;
             line.m_speed = 7.0f;
             line.m_separation = 15.0f;
         },
         [](Object& o) {
             auto& line = static_cast<LineCollection&>(o);
             ASSERT_NE(line.GetLine(), nullptr);
             EXPECT_EQ(line.GetLine()->m_end.x, 300.0f);
             EXPECT_EQ(line.m_travelType, 2);
             EXPECT_EQ(line.m_speed, 7.0f);
             EXPECT_EQ(line.m_separation, 15.0f);
         }},
        {"CircleCollection", ObjectType::CircleCollection,
         [](LevelFixture&, Object& o) {
             auto& circle = static_cast<CircleCollection&>(o);
             circle.BuildShapes();
             circle.GetCircle()->m_radius = 55.0f;
         },
         [](Object& o) {
             ASSERT_NE(static_cast<CircleCollection&>(o).GetCircle(), nullptr);
             EXPECT_EQ(static_cast<CircleCollection&>(o).GetCircle()->m_radius, 55.0f);
         }},
        {"DirectiveTrigger", ObjectType::DirectiveTrigger,
         [](LevelFixture&, Object& o) { static_cast<DirectiveTrigger&>(o).m_directiveType = 3; },
         [](Object& o) { EXPECT_EQ(static_cast<DirectiveTrigger&>(o).m_directiveType, 3); }},
        {"Light", ObjectType::Light,
         [](LevelFixture&, Object& o) {
             auto& light = static_cast<Light&>(o);
             light.m_lightType = 1;
             light.m_diffuse = Vector3(0.5f, 0.25f, 1.0f);
             light.m_radius = 640.0f;
             light.m_innerAngle = 0.25f;
             light.SetOuterAngle(0.75f);
             light.m_shadowCaster = true;
         },
         [](Object& o) {
             auto& light = static_cast<Light&>(o);
             EXPECT_EQ(light.m_lightType, 1);
             EXPECT_EQ(light.m_diffuse.y, 0.25f);
             EXPECT_EQ(light.m_radius, 640.0f);
             // The two angles are compared with gtest's tolerance of a few units in the last
             // place, while the other light values have to match exactly.
             EXPECT_FLOAT_EQ(light.m_innerAngle, 0.25f);
             EXPECT_FLOAT_EQ(light.m_outerAngle, 0.75f);
             EXPECT_TRUE(light.m_shadowCaster);
         }},
        {"Hornet", ObjectType::Hornet, [](LevelFixture&, Object&) {}, [](Object&) {}},
        {"VultureSpawner", ObjectType::VultureSpawner,
         [](LevelFixture&, Object& o) {
             auto& spawner = static_cast<VultureSpawner&>(o);
             spawner.m_vultureType = 0;
             spawner.m_vultureSpeed = 12.0f;
             spawner.m_spawnTime = 3.0f;
             // Used straight after creation with no BuildShapes call, unlike the line collection,
             // so the spawner has to own its path from the start. The check relies on the same for
             // the loaded one.
             spawner.m_linePath->SetEndPoints(Vector3(1, 2, 0), Vector3(500, 2, 0));
         },
         [](Object& o) {
             auto& spawner = static_cast<VultureSpawner&>(o);
             EXPECT_EQ(spawner.m_vultureType, 0);
             EXPECT_EQ(spawner.m_vultureSpeed, 12.0f);
             EXPECT_EQ(spawner.m_spawnTime, 3.0f);
             EXPECT_EQ(spawner.m_linePath->m_end.x, 500.0f);
         }},
        {"Snail", ObjectType::Snail,
         [](LevelFixture&, Object& o) {
             auto& snail = static_cast<Snail&>(o);
             // The opposite of what a snail reads when its file gives no direction, so the default
             // cannot pass for the stored value.
             snail.m_clockWisePath = false;
             snail.m_pathStart = Vector3(1, 2, 3);
             snail.m_pathEnd = Vector3(4, 5, 6);
         },
         [](Object& o) {
             auto& snail = static_cast<Snail&>(o);
             EXPECT_FALSE(snail.m_clockWisePath);
             EXPECT_EQ(snail.m_pathStart.y, 2.0f);
             EXPECT_EQ(snail.m_pathEnd.z, 6.0f);
             // Not set by fill: -1 stands for no battle and has to come through the save and the
             // load unchanged.
             EXPECT_EQ(snail.m_battleId, -1);
         }},
        {"Tiger", ObjectType::Tiger,
         [](LevelFixture&, Object& o) { static_cast<Tiger&>(o).m_pathEnd = Vector3(8, 9, 10); },
         [](Object& o) {
             EXPECT_EQ(static_cast<Tiger&>(o).m_pathEnd.x, 8.0f);
         }},
        {"Wall", ObjectType::Wall, [](LevelFixture&, Object& o) { static_cast<Wall&>(o).m_tileCount = 5; },
         [](Object& o) { EXPECT_EQ(static_cast<Wall&>(o).m_tileCount, 5); }},
        {"Gate", ObjectType::Gate, [](LevelFixture&, Object& o) { static_cast<Gate&>(o).m_tileCount = 3; },
         [](Object& o) { EXPECT_EQ(static_cast<Gate&>(o).m_tileCount, 3); }},
        {"Switch", ObjectType::Switch,
         [](LevelFixture&, Object& o) {
             static_cast<Switch&>(o).m_resetTime = 120;
             static_cast<Switch&>(o).SetIsInAir(true);
         },
         [](Object& o) {
             EXPECT_EQ(static_cast<Switch&>(o).m_resetTime, 120);
             EXPECT_TRUE(static_cast<Switch&>(o).m_isInAir);
         }},
        // The interactable blocks and the logic items, on a booster ring.
        {"Items", ObjectType::BoosterRing,
         [](LevelFixture&, Object& o) {
             auto& ring = static_cast<Interactable&>(o);
             // The item type asked for decides which class the cast may name. The two must be
             // changed together, as a static_cast to the wrong item class is undefined behavior
             // and no check would report it.
             auto* mover = static_cast<CircleMoverItem*>(ring.GetOrAddItem(LogicItemType::CircleMover));
             mover->m_circle.m_radius = 50.0f;
             mover->m_circle.SetPosition(Vector4(10, 20, 30, 0));
             mover->m_movementType = 4;
             mover->m_speed = 9.0f;
             static_cast<TargetItem*>(ring.GetOrAddItem(LogicItemType::Target))->m_priority = 2;
             auto* rotation = static_cast<RotationItem*>(ring.GetOrAddItem(LogicItemType::Rotation));
             rotation->m_clockWise = false;
             rotation->m_totalAngle = 45.0f;
             static_cast<LevitationItem*>(ring.GetOrAddItem(LogicItemType::Levitation))->m_frequency = 1.5f;
             // Added after the circle mover, whose path the effect is expected to be using once
             // the level is loaded.
             auto* path = static_cast<PathEffect*>(ring.GetOrAddItem(LogicItemType::CirclePathEffect));
             path->m_count = 12.0f;
             path->m_color = Vector4(1, 0, 0, 0.5f);
             ring.m_pendingTriggerIds = {};
             ring.m_inverseMass = 0.5f;
         },
         [](Object& o) {
             auto& ring = static_cast<Interactable&>(o);
             // This row also covers the common values from RoundTrip. The lock matters most,
             // because an object without the attribute reads as locked, so false has to come from
             // the file.
             EXPECT_FALSE(ring.m_locked);
             EXPECT_EQ(ring.m_position.x, 123.0f);
             EXPECT_EQ(ring.m_color.z, 0.75f);
             EXPECT_EQ(ring.m_inverseMass, 0.5f);
             auto* mover = static_cast<CircleMoverItem*>(ring.FindItem(LogicItemType::CircleMover));
             ASSERT_NE(mover, nullptr);
             EXPECT_EQ(mover->m_circle.m_radius, 50.0f);
             EXPECT_EQ(mover->m_circle.GetPosition().y, 20.0f);
             EXPECT_EQ(mover->m_movementType, 4);
             EXPECT_EQ(mover->m_speed, 9.0f);
             // The next line dereferences a second lookup of the same item directly, so a missing
             // item has to end the check here.
             ASSERT_NE(ring.FindItem(LogicItemType::Target), nullptr);
             EXPECT_EQ(static_cast<TargetItem*>(ring.FindItem(LogicItemType::Target))->m_priority, 2);
             auto* rotation = static_cast<RotationItem*>(ring.FindItem(LogicItemType::Rotation));
             ASSERT_NE(rotation, nullptr);
             EXPECT_FALSE(rotation->m_clockWise);
             EXPECT_EQ(rotation->m_totalAngle, 45.0f);
             ASSERT_NE(ring.FindItem(LogicItemType::Levitation), nullptr);
             auto* path = static_cast<PathEffect*>(ring.FindItem(LogicItemType::CirclePathEffect));
             ASSERT_NE(path, nullptr);
             EXPECT_EQ(path->m_count, 12.0f);
             EXPECT_EQ(path->m_color.w, 0.5f);
             // Bound to the circle mover's path and emitting at once.
             EXPECT_EQ(path->m_path, mover->GetPath());
             EXPECT_TRUE(path->m_emitting);
         }},
    };
    return kinds;
}

// Runs the table row by row. The trace adds the row's name to failures, including those raised
// inside its lambdas.
TEST_F(LevelElements, EveryKindComesBackWithItsValues) {
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Each row saves under the same level name, so it starts from a fresh engine rather than
        // beside the objects that the previous row loaded.
        Restart();
        Object* back = RoundTrip(kind);
        // Unlike an ASSERT inside a check lambda, this one ends the whole test, and the kinds
        // after a missing one are not run.
        ASSERT_NE(back, nullptr);
        // Land sits where its outline is; a snail or a tiger starts on its
        // path's start.
        if (kind.type != ObjectType::Land && kind.type != ObjectType::Snail && kind.type != ObjectType::Tiger) {
            EXPECT_EQ(back->m_position.x, 123.0f);
        }
        kind.check(*back);
    }
}

TEST_F(LevelElements, PolygonMoverTravelTypeOpensOrClosesItsPath) {
    // The expected results by travel type: 5 gives a path that is not open, 2 an open one, and a
    // missing attribute reads as -1.
    const struct {
        const char* general;
        int32_t type;
        uint8_t open;
    } rows[] = {
        {"<General TravelType=\"5\"/>", 5, 0},
        {"<General TravelType=\"2\"/>", 2, 1},
        // No travel type leaves the open flag the mover is built with.
        {"<General/>", -1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.general);
        Restart();
        // Written by hand instead of saved, because the writer could not be relied on to leave out
        // the attribute as the last row needs. The three vertices form a right angle: (0, 0), (10,
        // 0), (10, 10).
        WriteLevel("Mover", MinimalLevel("Mover", "<BoosterRing>" +
                                                      Blocks(0, std::string("<Items><PolygonMover>") + row.general +
                                                                    "<PolygonShape><Vertex x=\"0\" y=\"0\" z=\"0\"/>"
                                                                    "<Vertex x=\"10\" y=\"0\" z=\"0\"/><Vertex x=\"10\" "
                                                                    "y=\"10\" z=\"0\"/></PolygonShape>"
                                                                    "</PolygonMover></Items>") +
                                                      "</BoosterRing>"));
        ASSERT_NE(Load("Mover"), nullptr);
        auto* ring = First<Interactable>(ObjectType::BoosterRing);
        ASSERT_NE(ring, nullptr);
        auto* mover = static_cast<PolygonMoverItem*>(ring->FindItem(LogicItemType::PolygonMover));
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->m_movementType, row.type);
        EXPECT_EQ(mover->m_polygon->m_openPath, row.open);
        // File order, closed, not reversed.
        ASSERT_EQ(mover->m_polygon->m_points.size(), 3u);
        EXPECT_EQ(mover->m_polygon->m_points[1].x, 10.0f);
        EXPECT_EQ(mover->m_polygon->m_points[1].y, 0.0f);
        // Expected in all three rows, also in the two whose path is open, so m_closed and
        // m_openPath are independent flags and one cannot be derived from the other.
        EXPECT_TRUE(mover->m_polygon->m_closed);
    }
}

// Looks at the saved text itself, since a round trip would still pass if reader and writer changed
// their format together.
TEST_F(LevelElements, ValuesFollowTheFileConventions) {
    LevelState& level = NewLevel("Numbers");
    auto* pole = CreateAs<LaunchPole>(ObjectType::LaunchPole);
    pole->m_force = 0.5f;
    pole->m_onTrigger = true;
    pole->m_position.x = 300.0f;
    auto* prop = CreateAs<ArtProp>(ObjectType::ArtProp);
    // A negative type has to be written out like any other value and not be dropped as unset.
    prop->m_propType = -1;
    ASSERT_TRUE(Save(level));
    const std::string text = LevelText("Numbers");
    // Floats carry six decimals, so 0.5 becomes 0.500000, a true flag becomes 1 and integers stay
    // plain. These are substring searches, so the order of attributes and elements does not
    // matter.
    for (const char* expected : {"Force=\"0.500000\"", "OnTrigger=\"1\"", "<Position x=\"300.000000\"", "Type=\"-1\""}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

TEST_F(LevelElements, ReadingRulesForMissingValues) {
    // The pole's blocks are present but empty, which separates a missing attribute from a missing
    // element. The snail differs by an explicit Locked="0", so both readings of the lock are
    // covered.
    WriteLevel("Missing", MinimalLevel("Missing",
                                       "<RotatorPole><Object/><Model/><RigidBody/></RotatorPole>"
                                       "<Snail><Object Locked=\"0\"/><Model/><RigidBody/></Snail>"
                                       "<DeathTrigger>" + Blocks() + "</DeathTrigger>"
                                       "<ArtProp>" + Blocks() + "<Items><Rotation/><LineMover/></Items></ArtProp>"));
    ASSERT_NE(Load("Missing"), nullptr);
    auto* pole = First<RotatorPole>(ObjectType::RotatorPole);
    ASSERT_NE(pole, nullptr);
    EXPECT_TRUE(pole->m_rotationDirection);
    // The qualified name picks the field declared in Object, even if a derived class were to
    // declare one of the same name.
    EXPECT_TRUE(pole->Object::m_locked);  // no "Locked": locked
    auto* snail = First<Snail>(ObjectType::Snail);
    ASSERT_NE(snail, nullptr);
    EXPECT_FALSE(snail->Object::m_locked);
    EXPECT_TRUE(snail->m_clockWisePath);
    EXPECT_EQ(snail->m_battleId, -1);
    // A death trigger without its type makes nothing.
    EXPECT_TRUE(OfType(ObjectType::DeathTrigger).empty());
    EXPECT_TRUE(OfType(ObjectType::LogicalDeathTrigger).empty());
    auto* prop = First<ArtProp>(ObjectType::ArtProp);
    ASSERT_NE(prop, nullptr);
    // A prop without a type reads as -1, the same value that a save writes out for such a prop.
    EXPECT_EQ(prop->m_propType, -1);
    auto* rotation = static_cast<RotationItem*>(prop->FindItem(LogicItemType::Rotation));
    ASSERT_NE(rotation, nullptr);
    // An empty Rotation element still creates the item, which then turns clockwise.
    EXPECT_TRUE(rotation->m_clockWise);
    // A mover without "General" keeps its defaults rather than failing.
    ASSERT_NE(prop->FindItem(LogicItemType::LineMover), nullptr);
}

// A prop whose mesh has no shapes has nothing to hold its surface on, yet a
// save with no edit writes back the friction and restitution its file held.
TEST_F(LevelElements, ABodyWithoutShapesKeepsItsStoredSurface) {
    WriteLevel("Surface", MinimalLevel("Surface", "<ArtProp><Object/><Model/>"
                                                  "<RigidBody InverseMass=\"0\" Friction=\"0.6\" Restitution=\"0.3\"/>"
                                                  "</ArtProp>"));
    LevelState* level = Load("Surface");
    ASSERT_NE(level, nullptr);
    auto* prop = First<ArtProp>(ObjectType::ArtProp);
    ASSERT_NE(prop, nullptr);
    // The premise of the test: with a shape present, the surface values could come from there and
    // the checks below would prove nothing about a body without one.
    ASSERT_TRUE(prop->m_shapes.empty());
    ASSERT_TRUE(Save(*level));
    const std::string text = LevelText("Surface");
    // The hand-written file said 0.6, so finding 0.600000 shows that the save rewrote it. Six
    // decimals also hide that 0.6 and 0.3 have no exact float form.
    EXPECT_NE(text.find("Friction=\"0.600000\""), std::string::npos) << text;
    EXPECT_NE(text.find("Restitution=\"0.300000\""), std::string::npos) << text;
}

TEST_F(LevelElements, MountedObjectsAreWrittenInsideTheirOwnerOnce) {
    LevelState& level = NewLevel("Mounted");
    // Handled as Interactable because the test needs nothing beyond the mounting and the position,
    // which the prop and the trampoline share.
    auto* owner = CreateAs<Interactable>(ObjectType::ArtProp);
    auto* child = CreateAs<Interactable>(ObjectType::Trampoline);
    auto* vine = Create(ObjectType::Vine);  // a kind without a writer
    owner->AddChild(child);
    owner->AddChild(vine);
    child->m_position.x = 77.0f;
    // The save has to succeed although one mounted child is of a kind that cannot be written.
    ASSERT_TRUE(Save(level));
    const std::string text = LevelText("Mounted");
    // The first and the last match being the same means that the opening tag does not occur twice;
    // the closing tag has a slash and does not match. Both searches would also agree on npos if
    // the tag were absent, which the count after the reload rules out.
    EXPECT_EQ(text.find("<Trampoline"), text.rfind("<Trampoline"));
    EXPECT_LT(text.find("<MountedObjects>"), text.find("<Trampoline"));

    Restart();
    ASSERT_NE(Load("Mounted"), nullptr);
    ASSERT_EQ(OfType(ObjectType::Trampoline).size(), 1u);
    auto* prop = First<Interactable>(ObjectType::ArtProp);
    ASSERT_NE(prop, nullptr);
    // Two children were mounted and one comes back: the vine was left out of the file, and no
    // empty place is kept for it in the list.
    ASSERT_EQ(prop->m_children.size(), 1u);
    EXPECT_EQ(prop->m_children[0]->GetType(), ObjectType::Trampoline);
    EXPECT_EQ(prop->m_children[0]->m_position.x, 77.0f);
    EXPECT_TRUE(OfType(ObjectType::Vine).empty());
}

}  // namespace

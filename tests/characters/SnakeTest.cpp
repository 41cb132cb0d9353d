#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "characters/Snake.h"
#include "characters/SnakePart.h"
#include "logic/LogicItem.h"
#include "logic/ParticleEffectItem.h"
#include "objects/Interactable.h"
#include "platform/BarLayer.h"
#include "world/Land.h"
#include "world/ParticleEffect.h"
#include "data/DataTestSupport.h"
#include "engine/ConsoleCapture.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "engine/HandPad.h"
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "objects/ObjectType.h"
#include "physics/Rope.h"
#include "platform/Pad.h"
#include "physics/CircleShape.h"
#include "physics/Shape.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"
#include "world/MagnetPlanet.h"
#include "world/RotatorPlanet.h"
#include "world/VacuumTube.h"
#include "world/ZepaPod.h"
#include "physics/CurveShape.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real engine on the shipped first level, with the snake in play and a
// pad the test holds. Files the game writes go to a scratch copy.
class SnakePlay : public PlayFixture {
protected:
    void SetUp() override {
        CopyShippedFolders(scratch, {"Assets/Levels", "Data"});
    }
    void Boot() {
        StartOnScratch(engine, scratch, &pad);
        // The game opens on its title; these tests begin in the first level.
        Go("Meadow");
        booted = true;
    }
    void TearDown() override {
        if (booted) PlayFixture::TearDown();
    }
    // Meadow's flat ground: its top is y = -80 from x = -1400 to 300, where
    // the hill starts; the checkpoint pod stands at x = -800 and the start
    // pod at x = 0, each reaching about 70 to either side. The snake's spot
    // lays the whole body (384 long) on the flat between the two pods: a
    // body laid over a pod's side or the hill's foot comes to rest folded
    // over it, and how it folds hangs on the drop height to the unit.
    static constexpr float kSpotX = -400.0f;
    static constexpr float kGroundY = -80.0f;
    static constexpr float kDrop = 60.0f;
    // The level starts with the frog out of its pod; the snake takes its
    // place at the spot, its body's line the drop above the ground, wherever
    // the pod threw the frog, and settles.
    Snake* PlaySnake() {
        if (!booted) Boot();
        engine.RunFrame();
        if (!RunUntil([&] { return Logic().GetCurrentCharacter() != nullptr; })) return nullptr;
        Frames(60);
        Logic().SwitchCharacter(ObjectType::Snake);
        auto* snake = dynamic_cast<Snake*>(Logic().GetCurrentCharacter());
        if (snake == nullptr) return nullptr;
        snake->SetPosition(kSpotX, kGroundY + kDrop, -200.0f, 0.0f);
        Frames(120);
        return snake;
    }
    Object* Make(int32_t type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        engine.Bus().Broadcast(create);
        return create.object;
    }
    // A planet of the usual radius, centred at the point.
    template <class Kind>
    Kind* MakePlanet(int32_t type, const Vector3& at) {
        auto* planet = dynamic_cast<Kind*>(Make(type));
        if (planet == nullptr) return nullptr;
        planet->SetPosition(at.x, at.y, at.z, 0.0f);
        if (auto* circle = dynamic_cast<CircleShape*>(planet->AddShape(ShapeKind::Circle))) {
            circle->m_radius = Planet::kRadius;
            circle->SetPosition(planet->m_position);
        }
        planet->Init();
        return planet;
    }
    // A land whose outline runs through the points, clockwise.
    Land* MakeLand(std::initializer_list<Vector3> outline) {
        auto* land = dynamic_cast<Land*>(Make(ObjectType::Land));
        if (land == nullptr) return nullptr;
        land->BuildShapes();
        for (const Vector3& p : outline) land->AddVertex(p.x, p.y, p.z);
        land->ClosePolygon(false);
        land->SetDepth(200.0f);
        land->Init();
        return land;
    }
    // A tube whose one segment starts at the point and runs along the way
    // (and up), with its entrance circle on the start.
    VacuumTube* MakeTube(const Vector3& start, const Vector3& way) {
        auto* tube = dynamic_cast<VacuumTube*>(Make(ObjectType::VacuumTube));
        if (tube == nullptr) return nullptr;
        tube->SetPosition(start.x, start.y, start.z, 0.0f);
        tube->BuildShapes();
        CurveShape* curve = tube->GetCurve();
        if (curve == nullptr || tube->GetEntrance() == nullptr) return nullptr;
        const Vector3 end = start + way * 600.0f + Vector3(0.0f, 300.0f, 0.0f);
        curve->AddSegment(BezierSegment(start, start + way * 200.0f, end - way * 200.0f, end));
        curve->ComputeBounds(false);
        tube->GetEntrance()->m_radius = 150.0f;
        tube->LayOutMembers(Make(ObjectType::Model), 0.0f);
        tube->m_initialSpeed = 300.0f;
        tube->m_acceleration = 1.05f;
        tube->m_maxSpeed = 900.0f;
        tube->m_entranceAngle = 45.0f;
        tube->Init();
        return tube;
    }
    // The body laid the other way round where it lies, mirrored about its
    // middle, so that the head points to +x, and let settle.
    bool FaceRight(Snake& snake) {
        const float middle = snake.m_position.x;
        for (int i = 0; i < snake.MassCount(); ++i) {
            RigidBody* mass = snake.MassAt(i);
            mass->SetPosition(2.0f * middle - mass->m_position.x, mass->m_position.y, mass->m_position.z,
                              mass->m_position.w);
        }
        if (Rope* rope = snake.GetRope()) rope->SetVelocity(0.0f, 0.0f, 0.0f);
        snake.UpdateBody();
        Frames(30);
        return snake.GetHeadDirection().x > 0.9f;
    }
    float HeadX(Snake& snake) { return snake.MassAt(0)->m_position.x; }
    float HeadY(Snake& snake) { return snake.MassAt(0)->m_position.y; }
    float LowestY(Snake& snake) {
        float y = snake.MassAt(0)->m_position.y;
        for (int i = 1; i < snake.MassCount(); ++i) y = std::min(y, snake.MassAt(i)->m_position.y);
        return y;
    }

    bool booted = false;
};

TEST_F(SnakePlay, TheBodyHasBonesLinksThatKeepTheirLengthAndRestsOnTheGround) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    ASSERT_GE(snake->m_bones, 1);
    EXPECT_EQ(static_cast<int>(snake->GetRope()->LinkCount()), snake->m_bones);
    EXPECT_EQ(snake->MassCount(), snake->m_bones + 1);
    EXPECT_EQ(static_cast<int>(snake->m_parts.size()), 2 * snake->m_bones - 1);
    for (int frame = 0; frame < 300; frame += 10) {
        Frames(10);
        for (int i = 1; i < snake->MassCount(); ++i) {
            const float d = (snake->MassAt(i)->m_position.Xyz() - snake->MassAt(i - 1)->m_position.Xyz()).Length();
            ASSERT_NEAR(d, snake->m_boneLength, snake->m_boneLength * 0.2f) << "link " << i << " frame " << frame;
        }
    }
    // At rest on the land (its top is at y = -80 near the entry pod).
    EXPECT_GT(LowestY(*snake), -80.0f - 10.0f);
    EXPECT_LT(LowestY(*snake), -80.0f + 40.0f);
    EXPECT_FALSE(snake->m_inAir);
    // The snake object follows its middle mass.
    EXPECT_NEAR(snake->m_position.x, snake->MassAt(snake->m_bones / 2)->m_position.x, 0.01f);
}

TEST_F(SnakePlay, TheStickCrawlsItAlongTheGroundAndTurnsIt) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    ASSERT_LT(snake->GetHeadDirection().x, 0.0f) << "the snake is laid out facing -x";
    // The stick the other way turns it round: a hop, not a crawl, until
    // the head points the stick's way.
    pad.leftStickX = 32767;
    int turns = 0;
    int movesBackward = 0;
    const bool turned = RunUntil([&] {
        turns += snake->m_groundStep == Snake::GroundStep::Turn ? 1 : 0;
        movesBackward += snake->m_groundStep == Snake::GroundStep::Move ? 1 : 0;
        return snake->GetHeadDirection().x > 0.0f;
    }, 240);
    ASSERT_TRUE(turned) << "the head points to +x";
    EXPECT_GT(turns, 0);
    EXPECT_EQ(movesBackward, 0) << "no crawl while the head points against the stick";

    // Held on, it crawls the snake along the ground the way the head points.
    Frames(20);
    const float startX = HeadX(*snake);
    int moves = 0;
    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrame();
        moves += snake->m_groundStep == Snake::GroundStep::Move ? 1 : 0;
    }
    pad.leftStickX = 0;
    EXPECT_GT(moves, 0);
    const float crawled = HeadX(*snake) - startX;
    EXPECT_GT(crawled, 100.0f) << "two seconds of stick crawl the snake along the ground";
    EXPECT_GT(LowestY(*snake), -80.0f - 10.0f) << "on the ground, not through it";
}

// A pod closes on the snake's position, its middle mass: the body lying
// straight behind the head must be drawn in after it, or the door never
// closes and the level never ends.
TEST_F(SnakePlay, APodDrawsTheWholeBodyInAndClosesItsDoorOnIt) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    ZepaPod* pod = nullptr;
    for (ZepaPod* found : LiveObjectsOf<ZepaPod>(engine)) {
        if (std::fabs(found->m_position.x + 800.0f) < 1.0f) pod = found;
    }
    ASSERT_NE(pod, nullptr) << "Meadow's checkpoint pod";
    const float headToMiddle = (snake->MassAt(0)->m_position.Xyz() - snake->m_position.Xyz()).Length();
    ASSERT_GT(headToMiddle, pod->m_coreRadius + 1.0f) << "a head at the core leaves the body lying outside it";
    pad.leftStickX = -32767;
    ASSERT_TRUE(RunUntil([&] { return pod->m_entering; }, 900)) << "the stick crawls the snake into the pod";
    pad = RawPadState{};
    const bool closed = RunUntil([&] { return pod->m_doorClosing; }, 300);
    EXPECT_TRUE(closed) << "the middle stays " << (snake->m_position.Xyz() - pod->CoreCentre()).Length()
                        << " from the core";
    if (closed) {
        EXPECT_FALSE(snake->HasFlag(ObjectFlags::Active)) << "the snake is shut in";
    }
}

TEST_F(SnakePlay, AStickAwayFromTheGroundMakesItDance) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    pad.leftStickY = 32767;
    int dancing = 0;
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame();
        dancing += snake->m_dancing ? 1 : 0;
    }
    pad.leftStickY = 0;
    EXPECT_GT(dancing, 0);
    Frames(2);
    EXPECT_FALSE(snake->m_dancing) << "an idle stick ends the dance";
}

TEST_F(SnakePlay, TheTriggerJumpsItOffTheGroundOncePerPress) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    const float restY = HeadY(*snake);
    pad.rightTrigger = 255;
    Frames(2);
    EXPECT_TRUE(snake->m_inAir);
    float peak = restY;
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame();
        peak = std::max(peak, HeadY(*snake));
    }
    EXPECT_GT(peak - restY, 30.0f) << "the jump lifts the head clear of the ground (the body is 33 thick)";
    // Held through the landing: no second jump until the trigger is let go.
    ASSERT_TRUE(RunUntil([&] { return !snake->m_inAir; }, 300));
    Frames(20);
    EXPECT_FALSE(snake->m_inAir);
    pad.rightTrigger = 0;
    Frames(2);
    pad.rightTrigger = 255;
    Frames(2);
    EXPECT_TRUE(snake->m_inAir);
    pad.rightTrigger = 0;
    ASSERT_TRUE(RunUntil([&] { return !snake->m_inAir; }, 300));
    // After the landing the body is a rope again.
    EXPECT_FALSE(snake->m_stiff);
}

TEST_F(SnakePlay, APortalExitSendsTheWholeBodyOutAlongItsTravel) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::Portal;
    engine.Bus().Broadcast(create);
    auto* exit = dynamic_cast<Portal*>(create.object);
    ASSERT_NE(exit, nullptr);
    exit->SetPosition(snake->m_position.x + 300.0f, snake->m_position.y + 200.0f, snake->m_position.z, 0.0f);
    exit->m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    exit->m_portalDirection = 0.0f;  // counts as +1: the exit normal is +x

    // A resting body has no travel direction: the velocities stay.
    snake->m_bodyVelocity = Vector3();
    snake->TeleportThroughPortal(exit);
    const float quarter = snake->m_bodyLength * 0.25f;
    EXPECT_NEAR(snake->m_position.x, exit->m_position.x + quarter, 0.5f);
    EXPECT_NEAR(snake->m_position.y, exit->m_position.y, 0.5f);

    // Moving along +x: a mass at rest or going the other way leaves at 200.
    snake->m_bodyVelocity = Vector3(500.0f, 0.0f, 0.0f);
    snake->MassAt(0)->m_velocity = Vector3(-50.0f, 0.0f, 0.0f);
    snake->MassAt(1)->m_velocity = Vector3();
    snake->MassAt(2)->m_velocity = Vector3(0.0f, 700.0f, 0.0f);
    snake->TeleportThroughPortal(exit);
    EXPECT_NEAR(snake->MassAt(0)->m_velocity.x, 200.0f, 0.01f);
    EXPECT_NEAR(snake->MassAt(1)->m_velocity.x, 200.0f, 0.01f);
    EXPECT_NEAR(snake->MassAt(2)->m_velocity.x, 700.0f, 0.01f);
    EXPECT_NEAR(snake->MassAt(2)->m_velocity.y, 0.0f, 0.01f);
}

TEST_F(SnakePlay, APortalTunnelSendsTheSnakeFromAToBAndNotBack) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    auto make = [&](int32_t type) {
        auto create = MakeMessage<MsgCreateObject>();
        create.type = type;
        engine.Bus().Broadcast(create);
        return create.object;
    };
    auto* a = dynamic_cast<Portal*>(make(ObjectType::Portal));
    auto* b = dynamic_cast<Portal*>(make(ObjectType::Portal));
    auto* tunnel = dynamic_cast<PortalTunnel*>(make(ObjectType::PortalTunnel));
    ASSERT_TRUE(a != nullptr && b != nullptr && tunnel != nullptr);
    const Vector4 at = snake->m_position;
    a->SetPosition(at.x, at.y, at.z, 0.0f);
    b->SetPosition(at.x + 1500.0f, at.y + 300.0f, at.z, 0.0f);
    for (Portal* portal : {a, b}) {
        auto* circle = dynamic_cast<CircleShape*>(portal->AddShape(ShapeKind::Circle));
        ASSERT_NE(circle, nullptr);
        circle->m_radius = 80.0f;
        circle->SetPosition(portal->m_position);
        portal->SetSide(1.0f);
        portal->Init();
    }
    tunnel->m_portalA = a;
    tunnel->m_portalB = b;
    tunnel->Init();
    ASSERT_TRUE(RunUntil([&] { return tunnel->m_teleporting; }, 30)) << "the snake in A is sent through";
    EXPECT_EQ(tunnel->m_lastWay, 0);
    EXPECT_NEAR(snake->m_position.x, b->m_position.x + snake->m_bodyLength * 0.25f, 40.0f);
    EXPECT_NEAR(snake->m_position.y, b->m_position.y, 60.0f);
    // Standing in B it is not sent back to A.
    const float afterX = snake->m_position.x;
    Frames(20);
    EXPECT_GT(snake->m_position.x, afterX - 300.0f);
    EXPECT_GT(snake->m_position.x, b->m_position.x - 400.0f) << "still by B, not back at A";
}

TEST_F(SnakePlay, APlanetMessageHoldsTheSnakeOnlyWhenAcceptedAndAReleaseLetsItGo) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    auto create = MakeMessage<MsgCreateObject>();
    create.type = ObjectType::MagnetPlanet;
    engine.Bus().Broadcast(create);
    ASSERT_NE(create.object, nullptr);
    auto enter = MakeMessage<MsgEnterPlanet>();
    enter.planet = create.object;
    enter.accepted = 0;
    snake->HandleMessage(enter);
    EXPECT_EQ(snake->m_planetKind, 0) << "a refused planet changes nothing";
    enter.accepted = 1;
    snake->HandleMessage(enter);
    EXPECT_EQ(snake->m_planetKind, ObjectType::MagnetPlanet);
    auto released = MakeMessage<MsgPlanetReleased>();
    snake->HandleMessage(released);
    EXPECT_EQ(snake->m_planetKind, 0);
}

TEST_F(SnakePlay, AMagnetPlanetCatchesTheHeadButNotAMiddleSegment) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    // Over the middle of the body, clear of the head and the tail: the
    // planet rests on the middle segments only.
    const Vector3 middle = snake->MassAt(snake->m_bones / 2)->m_position.Xyz();
    auto* free = MakePlanet<MagnetPlanet>(ObjectType::MagnetPlanet, middle + Vector3(0.0f, Planet::kRadius + 4.0f, 0.0f));
    ASSERT_NE(free, nullptr);
    Frames(30);
    EXPECT_FALSE(free->m_isHolding);
    EXPECT_EQ(free->HeldCount(), 0u);
    EXPECT_EQ(snake->m_planetKind, 0);
    free->Kill();
    Frames(2);

    // Dropped head first onto a planet: the head is caught, then every
    // segment that falls against it, each pulled toward the centre.
    snake->Translate(0.0f, 400.0f, 0.0f);
    const Vector3 head = snake->MassAt(0)->m_position.Xyz();
    auto* magnet = MakePlanet<MagnetPlanet>(ObjectType::MagnetPlanet, head + Vector3(150.0f, -120.0f, 0.0f));
    ASSERT_NE(magnet, nullptr);
    ASSERT_TRUE(RunUntil([&] { return snake->m_planetKind == ObjectType::MagnetPlanet; }, 90));
    EXPECT_TRUE(magnet->m_headCaptured);
    EXPECT_TRUE(magnet->Holds(snake->MassAt(0)));
    Frames(60);
    EXPECT_GE(magnet->HeldCount(), 2u) << "further segments are caught once held";
    for (const MagnetHold& hold : magnet->m_held) {
        auto* pull = dynamic_cast<GravityGenerator*>(hold.generator);
        ASSERT_NE(pull, nullptr);
        const Vector3 toward = (magnet->m_position.Xyz() - hold.body->m_position.Xyz()).Normalized();
        EXPECT_NEAR(pull->m_gravity.Length(), MagnetPlanet::kPull, 0.5f);
        EXPECT_GT(pull->m_gravity.Normalized().Dot(toward), 0.99f);
    }
    // No two holds of one mass.
    for (size_t i = 0; i < magnet->m_held.size(); ++i) {
        for (size_t j = i + 1; j < magnet->m_held.size(); ++j) EXPECT_NE(magnet->m_held[i].body, magnet->m_held[j].body);
    }
    // The trigger leaps off: the planet lets go of every mass and does not
    // catch the snake back at once.
    pad.rightTrigger = 255;
    Frames(3);
    pad.rightTrigger = 0;
    EXPECT_EQ(snake->m_planetKind, 0);
    EXPECT_EQ(magnet->HeldCount(), 0u) << "a leap frees the body from the magnet";
    EXPECT_TRUE(snake->m_inAir);
}

TEST_F(SnakePlay, ARotatorPlanetPinsTheHeadTurnsItAndIgnoresItAfterARelease) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    const Vector3 head = snake->MassAt(0)->m_position.Xyz();
    auto* rotator = MakePlanet<RotatorPlanet>(ObjectType::RotatorPlanet, head + Vector3(Planet::kRadius + 2.0f, 30.0f, 0.0f));
    ASSERT_NE(rotator, nullptr);
    rotator->m_angularVelocity = 90.0f;  // a quarter turn a second
    ASSERT_TRUE(RunUntil([&] { return rotator->m_holdingHead; }, 60));
    Frames(2);
    EXPECT_EQ(snake->m_planetKind, ObjectType::RotatorPlanet);
    RigidBody* pinned = snake->MassAt(0);
    EXPECT_EQ(pinned->m_inverseMass, 0.0f);
    const Vector3 r = pinned->m_position.Xyz() - rotator->m_position.Xyz();
    const float omega = 90.0f * 0.017453292f;
    // Read after the physics step, which nudges the pinned head a little.
    EXPECT_NEAR(pinned->m_velocity.Length(), omega * r.Length(), 0.04f * omega * r.Length()) << "the head moves at w x r";
    EXPECT_LT(std::fabs(pinned->m_velocity.Normalized().Dot(r.Normalized())), 0.05f) << "along the turn";
    EXPECT_LT(pinned->m_velocity.Cross(r).z, 0.0f) << "the way the planet turns";
    // Turned by a quarter, the planet carries the head a quarter round.
    rotator->Rotate(90.0f);
    Frames(1);
    const Vector3 turned = snake->MassAt(0)->m_position.Xyz() - rotator->m_position.Xyz();
    EXPECT_NEAR(turned.x, -r.y, 8.0f);
    EXPECT_NEAR(turned.y, r.x, 8.0f);

    // The trigger only lets go; the head gets its mass back.
    pad.rightTrigger = 255;
    Frames(2);
    EXPECT_FALSE(rotator->m_holdingHead);
    EXPECT_EQ(snake->m_planetKind, 0);
    EXPECT_GT(snake->MassAt(0)->m_inverseMass, 0.0f);
    EXPECT_FALSE(snake->m_stiff) << "no jump on a rotator, only the release";
    pad.rightTrigger = 0;
    // Put back against the planet: not caught again for 400 ms (25 frames).
    for (int i = 0; i < 20; ++i) {
        const Vector3 at = snake->MassAt(0)->m_position.Xyz();
        const Vector3 onto = rotator->m_position.Xyz() +
                             (at - rotator->m_position.Xyz()).Normalized() * (Planet::kRadius + 2.0f);
        snake->Translate(onto.x - at.x, onto.y - at.y, 0.0f);
        engine.RunFrame();
        ASSERT_FALSE(rotator->m_holdingHead) << "frame " << i;
    }
}

TEST_F(SnakePlay, AVacuumTubeTakesTheHeadInFromItsConeAndCarriesItAlong) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    ASSERT_TRUE(FaceRight(*snake));
    const Vector3 head = snake->MassAt(0)->m_position.Xyz();
    // From behind: the tube runs back over the snake, its entrance faces away.
    VacuumTube* behind = MakeTube(head + Vector3(60.0f, 10.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f));
    ASSERT_NE(behind, nullptr);
    Frames(20);
    EXPECT_FALSE(snake->m_ridingTube);
    EXPECT_FALSE(behind->m_occupied);
    behind->Kill();
    Frames(2);

    // In front, the entrance facing the head: taken in and carried to the end.
    // The start pod stands in the way of this tube's low first stretch; it is
    // taken away, as the ride is the tube's and not the pod's.
    auto pods = MakeMessage<MsgGetObjectsOfType>();
    pods.type = ObjectType::ZepaPod;
    engine.Bus().Broadcast(pods);
    for (int32_t i = 0; i < pods.count; ++i) {
        if (pods.objects[i] != nullptr && std::fabs(pods.objects[i]->m_position.x) < 1.0f) pods.objects[i]->Kill();
    }
    Frames(2);
    const Vector3 start = snake->MassAt(0)->m_position.Xyz() + Vector3(60.0f, 10.0f, 0.0f);
    VacuumTube* tube = MakeTube(start, Vector3(1.0f, 0.0f, 0.0f));
    ASSERT_NE(tube, nullptr);
    ASSERT_TRUE(RunUntil([&] { return snake->m_ridingTube; }, 20));
    EXPECT_TRUE(tube->m_occupied);
    EXPECT_TRUE(snake->m_stiff);
    const Vector3 end = tube->GetCurve()->m_segments.back().PointAt(1.0f);
    float nearest = 1e9f;
    ASSERT_TRUE(RunUntil([&] {
        nearest = std::min(nearest, (snake->MassAt(0)->m_position.Xyz() - end).Length());
        return !snake->m_ridingTube;
    }, 400)) << "the ride ends; head " << snake->MassAt(0)->m_position.x << "," << snake->MassAt(0)->m_position.y
               << " start " << start.x << "," << start.y << " end " << end.x << "," << end.y << " segment " << snake->m_tubeSegment << " entering "
               << snake->m_enteringTube << " speed " << snake->m_tubeSpeed;
    EXPECT_LT(nearest, 40.0f) << "the head went the whole way";
    EXPECT_FALSE(tube->m_occupied) << "free to take the snake again";
    EXPECT_TRUE(snake->m_inAir);
    EXPECT_GT(tube->m_maxSpeed + 1.0f, snake->m_tubeSpeed);
    EXPECT_GT(snake->m_tubeSpeed, tube->m_initialSpeed);
}

TEST_F(SnakePlay, QWritesTheTuningFileThatReadsBackEqual) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    const std::string path = scratch.Path("Data") + "/Snake.xml";
    snake->m_speed = 345.5f;
    snake->m_bones = 12;
    auto key = MakeMessage<MsgKeyDown>();
    key.key = 113;
    engine.Bus().Broadcast(key);
    const std::string written = ReadText(path);
    EXPECT_NE(written.find("Speed=\"345.5"), std::string::npos);
    // Every key the shipped file holds is written back, whether or not the
    // snake uses it.
    const std::string shipped = ReadText(std::string(ZEPALUNE_SOURCE_DIR) + "/Data/Snake.xml");
    std::regex attribute("([A-Za-z]+)=\"");
    for (auto it = std::sregex_iterator(shipped.begin(), shipped.end(), attribute); it != std::sregex_iterator(); ++it) {
        EXPECT_NE(written.find(" " + (*it)[1].str() + "=\""), std::string::npos) << (*it)[1].str();
    }
    // Read back into the snake: the values come back as written.
    snake->m_speed = 0.0f;
    auto read = MakeMessage<MsgReadCharacterTuning>();
    read.character = snake;
    engine.Bus().Broadcast(read);
    EXPECT_FLOAT_EQ(snake->m_speed, 345.5f);
    EXPECT_EQ(snake->m_bones, 12);
}

TEST_F(SnakePlay, BonesBelowOneAreRefusedWithAConsoleLine) {
    const std::string path = scratch.Path("Data") + "/Snake.xml";
    std::string text = ReadText(path);
    text = std::regex_replace(text, std::regex("Bones=\"[0-9]+\""), "Bones=\"0\"");
    std::ofstream(path) << text;
    ScopedConsoleCapture capture;
    Boot();
    engine.RunFrame();
    auto* snake = dynamic_cast<Snake*>(Logic().CharacterOfKind(ObjectType::Snake));
    ASSERT_NE(snake, nullptr);
    // The snake's fields start at 0, outside the range: the default stands.
    EXPECT_EQ(snake->m_bones, 12);
    EXPECT_EQ(snake->GetRope()->LinkCount(), 12u);
    EXPECT_NE(capture.Text().find("Data/Snake.xml: Bones 0 lies outside 1 to 256; 12 is kept"), std::string::npos)
        << capture.Text();
}

}  // namespace

namespace {

// The bone from mass a of the snake to mass a + 1, and the part dressed on it.
struct Bone {
    int a;
    SnakePart* part;
};

std::vector<Bone> Bones(Snake& snake) {
    std::vector<Bone> bones;
    for (size_t p = 0; p < snake.m_parts.size(); ++p) {
        bones.push_back({p == 0 ? 0 : static_cast<int>((p + 1) / 2), snake.m_parts[p].Get()});
    }
    return bones;
}

TEST_F(SnakePlay, EveryPartIsTurnedAlongItsBoneAndFacesTheSideTheBonePoints) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    pad.leftStickX = 32767;
    Frames(40);
    pad.leftStickX = 0;
    Frames(5);
    for (const Bone& bone : Bones(*snake)) {
        ASSERT_NE(bone.part, nullptr);
        SCOPED_TRACE(bone.a);
        const Vector3 d = (snake->MassAt(bone.a + 1)->m_position.Xyz() - snake->MassAt(bone.a)->m_position.Xyz()).Normalized();
        const Vector3 up = bone.part->m_up.Xyz();
        const Vector3 forward = bone.part->m_direction.Xyz();
        EXPECT_NEAR(up.Length(), 1.0f, 1e-3f);
        EXPECT_NEAR(forward.Length(), 1.0f, 1e-3f);
        EXPECT_LT(std::fabs(up.Dot(d)), 0.02f) << "up at right angles to the bone";
        EXPECT_LT(std::fabs(forward.Dot(d)), 0.02f);
        if (std::fabs(d.z) <= 0.01f && std::fabs(d.x) > 0.05f) {
            EXPECT_GT(forward.z * (d.x > 0.0f ? -1.0f : 1.0f), 0.97f) << "faces the side the bone points to";
        }
    }
    EXPECT_EQ(snake->m_up, snake->m_parts.front()->m_up) << "the snake turns with its head";

    // A bone straight up or down in the plane has d.x = 0: it faces +z.
    SnakePart* head = snake->m_parts.front().Get();
    RigidBody* m0 = snake->MassAt(0);
    RigidBody* m1 = snake->MassAt(1);
    m1->SetPosition(m0->m_position.x, m0->m_position.y - snake->m_boneLength, m0->m_position.z, 0.0f);
    head->m_up = Vector4(1.0f, 0.0f, 0.0f, 0.0f);
    head->m_direction = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    snake->OrientPart(*head, 0);
    EXPECT_GT(head->m_direction.z, 0.98f);
    EXPECT_LT(std::fabs(head->m_up.y), 0.02f);
    // Two masses on one point leave the part as it was.
    const Vector4 upBefore = head->m_up;
    m1->SetPosition(m0->m_position.x, m0->m_position.y, m0->m_position.z, 0.0f);
    snake->OrientPart(*head, 0);
    EXPECT_EQ(head->m_up, upBefore);
}

TEST_F(SnakePlay, OnFlatGroundThePartsStayUpAndNeverFlip) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    for (int16_t stick : {int16_t(32767), int16_t(0), int16_t(-32767), int16_t(0)}) {
        pad.leftStickX = stick;
        for (int frame = 0; frame < 60; ++frame) {
            engine.RunFrame();
            ASSERT_FALSE(snake->m_flipping) << "stick " << stick << " frame " << frame;
        }
    }
    EXPECT_FALSE(snake->m_inAir);
    EXPECT_GT(snake->m_parts.front()->m_up.y, 0.5f) << "the head's up points off the ground";
}

TEST_F(SnakePlay, AFlipTurnsEveryPartHalfRoundInEighteenFrames) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    std::vector<Vector3> ups;
    for (const ObjectPtr<SnakePart>& part : snake->m_parts) ups.push_back(part->m_up.Xyz());
    snake->m_flipping = true;
    snake->m_flipFrames = 0;
    for (int frame = 0; frame < 18; ++frame) {
        ASSERT_TRUE(snake->m_flipping) << frame;
        snake->PredictLanding();
    }
    EXPECT_FALSE(snake->m_flipping) << "over after 180 degrees";
    EXPECT_EQ(snake->m_flipFrames, 0);
    for (size_t p = 0; p < ups.size(); ++p) {
        EXPECT_LT(snake->m_parts[p]->m_up.Xyz().Dot(ups[p]), -0.999f) << "part " << p << " upside down";
    }
}

TEST_F(SnakePlay, AHeadFallingUpsideDownOntoThePlanetBelowItStartsAFlip) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    // The body hangs high over a planet, the head part upside down.
    snake->Translate(0.0f, 600.0f, 0.0f);
    const Vector3 head = snake->MassAt(0)->m_position.Xyz();
    auto* planet = MakePlanet<MagnetPlanet>(ObjectType::MagnetPlanet, head + Vector3(0.0f, -420.0f, 0.0f));
    ASSERT_NE(planet, nullptr);
    Frames(10);
    ASSERT_FALSE(snake->m_flipping);
    SnakePart* headPart = snake->m_parts.front().Get();
    RigidBody* headMass = snake->MassAt(0);
    // Falling at 400: in 30 steps the head is inside the planet.
    headMass->m_velocity = Vector3(0.0f, -400.0f, 0.0f);
    headMass->m_touched = 0;
    headMass->m_candidateShapes.assign(planet->m_shapes.begin(), planet->m_shapes.end());
    headPart->m_up = Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    snake->PredictLanding();
    EXPECT_FALSE(snake->m_flipping) << "its up points away from the planet";
    headPart->m_up = Vector4(0.0f, -1.0f, 0.0f, 0.0f);
    snake->PredictLanding();
    EXPECT_TRUE(snake->m_flipping) << "the head would land on its back";
    // Falling slowly, far above: no landing is foreseen.
    snake->m_flipping = false;
    headMass->m_velocity = Vector3();
    headMass->SetPosition(headMass->m_position.x, headMass->m_position.y + 400.0f, headMass->m_position.z, 0.0f);
    snake->PredictLanding();
    EXPECT_FALSE(snake->m_flipping);
}

TEST_F(SnakePlay, EachMassMakesOneBurstPerTouchDown) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    ParticleEffect* impact = snake->m_impactObject.Get();
    ASSERT_NE(impact, nullptr);
    auto* item = dynamic_cast<ParticleEffectItem*>(impact->FindItem(LogicItemType::ImpactEffect));
    ASSERT_NE(item, nullptr);
    // At rest: the masses on the ground are marked, and no new burst comes.
    int marked = 0;
    for (bool flag : snake->m_boneContacts) marked += flag ? 1 : 0;
    EXPECT_GT(marked, 0);
    // Lifted clear: every mark goes; dropped: the landing bursts.
    snake->Translate(0.0f, 300.0f, 0.0f);
    Frames(3);
    for (size_t i = 0; i < snake->m_boneContacts.size(); ++i) EXPECT_FALSE(snake->m_boneContacts[i]) << i;
    ASSERT_TRUE(RunUntil([&] { return snake->MassAt(0)->m_touched != 0 || snake->MassAt(1)->m_touched != 0; }, 120));
    Frames(1);
    EXPECT_GT(item->ParticleCount(), 0) << "the touch-down emitted";
    EXPECT_LT(item->m_elapsed, 0.05f) << "emitted just now";
    EXPECT_NEAR(impact->m_position.x, snake->m_position.x, snake->m_bodyLength) << "the burst is on the body";
}

TEST_F(SnakePlay, GrowSnakeRebuildsTheBodyAndEverythingThatRefersToIt) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    Bar* bar = snake->m_tweakBar.GetBar();
    ASSERT_NE(bar, nullptr);
    // The spot leaves room between the pods for a body laid straight with
    // 16 bones (512 long) on the snake's middle.
    RigidBody* oldHead = snake->MassAt(0);
    for (int bones : {16, 3, 1, 12}) {
        SCOPED_TRACE(bones);
        snake->m_bones = bones;
        ASSERT_TRUE(bars::PressButton(bar, "GrowSnake"));
        Frames(3);
        ASSERT_TRUE(bars::PressButton(bar, "GrowSnake"));
        EXPECT_FALSE(snake->m_rebuild);
        Frames(30);
        EXPECT_GT(LowestY(*snake), -80.0f - 20.0f) << "the new body rests on the ground";
        EXPECT_EQ(static_cast<int>(snake->GetRope()->LinkCount()), bones);
        EXPECT_EQ(snake->MassCount(), bones + 1);
        EXPECT_EQ(snake->m_boneContacts.size(), static_cast<size_t>(bones + 1));
        EXPECT_EQ(snake->m_shapes.size(), static_cast<size_t>(bones));
        ASSERT_EQ(snake->m_parts.size(), static_cast<size_t>(2 * bones - 1));
        EXPECT_EQ(snake->m_parts.front()->m_kind, SnakePart::kHead);
        if (bones > 1) {
            EXPECT_EQ(snake->m_parts.back()->m_kind, SnakePart::kTail);
        }
        for (const ObjectPtr<SnakePart>& part : snake->m_parts) {
            ASSERT_TRUE(part);
            EXPECT_TRUE(part->HasFlag(ObjectFlags::Visible));
        }
        EXPECT_NE(snake->MassAt(0), nullptr);
        EXPECT_EQ(snake->MassAt(0)->m_inverseMass, snake->m_headMass) << "the new head takes the head's mass";
        // The circles and the parts sit on the new body.
        const Vector3 mid = (snake->MassAt(0)->m_position.Xyz() + snake->MassAt(1)->m_position.Xyz()) * 0.5f;
        EXPECT_LT((snake->m_shapes.front()->GetPosition().Xyz() - mid).Length(), 1.0f);
        for (int i = 1; i < snake->MassCount(); ++i) {
            const float d = (snake->MassAt(i)->m_position.Xyz() - snake->MassAt(i - 1)->m_position.Xyz()).Length();
            EXPECT_NEAR(d, snake->m_boneLength, snake->m_boneLength * 0.2f) << "link " << i;
        }
    }
    EXPECT_NE(snake->MassAt(0), oldHead) << "a new body";
    // The snake still crawls on its new body.
    const float startX = HeadX(*snake);
    pad.leftStickX = 32767;
    Frames(90);
    pad.leftStickX = 0;
    EXPECT_GT(HeadX(*snake) - startX, 50.0f);
}

// Dropped on to the flat from any height, the body comes to rest lying on
// the ground, every mass on it and the right way up; rebuilt there with an
// odd count of bones it stays where it was and rests on the ground too.
TEST_F(SnakePlay, FromEveryDropHeightTheBodyComesToRestLyingOnTheGround) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    Bar* bar = snake->m_tweakBar.GetBar();
    ASSERT_NE(bar, nullptr);
    const float restY = snake->MassAt(snake->m_bones / 2)->m_position.y;
    ASSERT_NEAR(restY, kGroundY + snake->MassAt(0)->GetHeight() * 0.5f, 2.0f) << "the middle lies on the ground";
    const auto liesOnTheGround = [&] {
        for (int i = 0; i < snake->MassCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(snake->MassAt(i)->m_position.y, restY, 3.0f);
            EXPECT_FALSE(snake->MassAt(i)->m_solidContacts.empty()) << "on the ground";
        }
        EXPECT_FALSE(snake->m_inAir);
        EXPECT_GT(snake->m_parts.front()->m_up.y, 0.9f) << "the right way up";
    };
    for (float drop : {20.0f, 41.0f, 75.0f, 300.0f}) {
        SCOPED_TRACE(drop);
        if (Rope* rope = snake->GetRope()) rope->SetVelocity(0.0f, 0.0f, 0.0f);
        snake->SetPosition(kSpotX, kGroundY + drop, -200.0f, 0.0f);
        for (int frame = 0; frame < 120; ++frame) {
            engine.RunFrame();
            ASSERT_FALSE(snake->m_flipping) << "frame " << frame;
        }
        liesOnTheGround();
        // Thirteen bones: the rebuilt body's middle mass is the snake's
        // position, which stays put however many frames the rebuild runs.
        snake->m_bones = 13;
        const float before = snake->m_position.x;
        ASSERT_TRUE(bars::PressButton(bar, "GrowSnake"));
        for (int frame = 0; frame < 4; ++frame) {
            engine.RunFrame();
            EXPECT_NEAR(snake->m_position.x, before, 4.0f) << "rebuild frame " << frame;
        }
        ASSERT_TRUE(bars::PressButton(bar, "GrowSnake"));
        Frames(45);
        ASSERT_EQ(snake->MassCount(), 14);
        liesOnTheGround();
        snake->m_bones = 12;
        ASSERT_TRUE(bars::PressButton(bar, "GrowSnake"));
        Frames(1);
        ASSERT_TRUE(bars::PressButton(bar, "GrowSnake"));
    }
}

TEST_F(SnakePlay, AJumpStrikesAtTheTargetTheLockOnFinds) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    // A target up and behind the head, inside the snake's range.
    const Vector3 head = snake->MassAt(0)->m_position.Xyz();
    auto* target = dynamic_cast<Interactable*>(Make(ObjectType::ArtProp));
    ASSERT_NE(target, nullptr);
    target->SetPosition(head.x + 60.0f, head.y + 150.0f, head.z, 0.0f);
    target->GetOrAddItem(LogicItemType::Target);
    target->Init();
    target->SetFlag(ObjectFlags::Active, true);
    target->SetFlag(ObjectFlags::Visible, true);
    Frames(2);
    // The stick points at it as the trigger fires.
    pad.leftStickX = 12000;
    pad.leftStickY = 30000;
    pad.rightTrigger = 255;
    Frames(2);
    pad = RawPadState{};
    ASSERT_TRUE(snake->m_inAir);
    const Vector3 toTarget = (target->m_position.Xyz() - head).Normalized();
    EXPECT_GT(snake->m_lockOnDirection.Dot(toTarget), 0.9f) << "the lock-on answer is kept";
    const Vector3 launch = snake->MassAt(0)->m_velocity.Normalized();
    EXPECT_GT(launch.Dot(snake->m_lockOnDirection), 0.8f) << "launched at the target";
    EXPECT_GT(launch.y, 0.5f);

    // Without a target the jump goes along its hop again.
    target->Kill();
    ASSERT_TRUE(RunUntil([&] { return !snake->m_inAir; }, 300));
    Frames(20);
    pad.rightTrigger = 255;
    Frames(2);
    pad.rightTrigger = 0;
    EXPECT_TRUE(snake->m_inAir);
    EXPECT_EQ(snake->m_lockOnDirection, Vector3()) << "no target: no strike";
}

TEST_F(SnakePlay, AgainstASteepWallTheJumpLeavesTheWallUpAndAway) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    ASSERT_TRUE(FaceRight(*snake));
    // On the flat, a wall right in front of the head: its left side faces
    // the snake.
    const Vector3 head = snake->MassAt(0)->m_position.Xyz();
    const float left = head.x + 30.0f;
    Land* wall = MakeLand({Vector3(left, 500.0f, head.z), Vector3(left + 200.0f, 500.0f, head.z),
                           Vector3(left + 200.0f, -150.0f, head.z), Vector3(left, -150.0f, head.z)});
    ASSERT_NE(wall, nullptr);
    // Crawled up against it and raised by a dance up the wall, the head
    // touches the wall alone and takes its side as the ground.
    pad.leftStickX = 32767;
    Frames(40);
    pad.leftStickX = 14000;
    pad.leftStickY = 29000;
    const bool against = RunUntil([&] { return snake->m_currentLand == wall && snake->m_groundNormal.x < -0.9f; }, 120);
    ASSERT_TRUE(against) << "ground normal " << snake->m_groundNormal.x << "," << snake->m_groundNormal.y << " head "
                         << HeadX(*snake) << " wall " << left << " solid " << wall->HasFlag(ObjectFlags::Solid) << " shapes " << wall->m_shapes.size();
    EXPECT_LT(snake->MassAt(0)->m_position.x, left + 1.0f) << "the wall stops the head";
    // The stick away from the wall with the trigger: a wall jump.
    pad.leftStickY = 0;
    pad.leftStickX = -32767;
    pad.rightTrigger = 255;
    Frames(2);
    pad = RawPadState{};
    EXPECT_TRUE(snake->m_wallJump);
    EXPECT_GT(snake->m_wallJumpSide, 0.0f) << "minus the wall normal's x";
    EXPECT_TRUE(snake->m_inAir);
    Frames(4);
    const Vector3 v = snake->MassAt(0)->m_velocity;
    EXPECT_LE(v.x, 0.0f) << "away from a wall whose normal points to -x";
    EXPECT_GT(v.y, 0.0f) << "and up";
    float peak = head.y;
    for (int i = 0; i < 40; ++i) {
        engine.RunFrame();
        peak = std::max(peak, HeadY(*snake));
        EXPECT_LT(snake->MassAt(0)->m_position.x, left + 1.0f) << "never into the wall";
    }
    EXPECT_GT(peak - head.y, 40.0f);
}

// A shelf high over Meadow with a tall pillar at one end, and a magnet
// planet hanging over the shelf's floor, nearer the pillar's face than the
// floor. The snake lies on the floor as it was laid, facing -x, or turned
// round by hand, and is dropped head first on to the planet's top, its body
// over the pillar's side. The magnet holds the part that lies on it; the
// rest hangs down the side and drags the head round on to the planet's flank
// while the stick crawls it the way it faces, away from the pillar. There
// the stick points into the planet: the leap must still carry the snake off
// it, and with no wall jump off a pillar it never touched. The ground stays
// the floor it rested on: the pillar's face, the shelf's nearest edge, is no
// ground to a head that lies on the planet.
TEST_F(SnakePlay, OffAMagnetBesideAWallTheLeapCarriesTheSnakeAwayWhicheverWayItFaces) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    constexpr float kFloorY = 600.0f;
    const float z = snake->m_position.z;
    const Vector3 centre(-400.0f, kFloorY + 400.0f, z);
    // The scene for a snake facing -x; one facing +x gets it mirrored about
    // the planet's centre.
    const std::vector<Vector3> outline = {Vector3(-1900.0f, kFloorY, z), Vector3(0.0f, kFloorY, z),
                                          Vector3(0.0f, kFloorY + 1200.0f, z), Vector3(300.0f, kFloorY + 1200.0f, z),
                                          Vector3(300.0f, kFloorY - 200.0f, z), Vector3(-1900.0f, kFloorY - 200.0f, z)};
    snake->Translate(0.0f, kFloorY - kGroundY, 0.0f);
    const Vector3 laidAt = snake->m_position.Xyz();
    for (const float way : {-1.0f, 1.0f}) {
        SCOPED_TRACE(way < 0.0f ? "facing -x as laid" : "turned to face +x");
        const auto mirrored = [&](float x) { return way < 0.0f ? x : 2.0f * centre.x - x; };
        auto* shelf = dynamic_cast<Land*>(Make(ObjectType::Land));
        ASSERT_NE(shelf, nullptr);
        shelf->BuildShapes();
        for (size_t i = 0; i < outline.size(); ++i) {
            // Mirrored, the outline is walked the other way to stay clockwise.
            const Vector3& p = outline[way < 0.0f ? i : outline.size() - 1 - i];
            shelf->AddVertex(mirrored(p.x), p.y, p.z);
        }
        shelf->ClosePolygon(false);
        shelf->SetDepth(200.0f);
        shelf->Init();
        ASSERT_GT(shelf->GetWidth(), 50.0f * snake->m_boneLength) << "wide enough to tell the snake's facing";
        const float pillarX = mirrored(0.0f);

        // On to the shelf's floor as laid, straight, then turned by hand.
        snake->BuildBody(laidAt);
        snake->UpdateBody();
        Frames(60);
        ASSERT_EQ(snake->m_currentLand, shelf);
        if (way > 0.0f) {
            ASSERT_TRUE(FaceRight(*snake));
        }
        ASSERT_GT(snake->GetHeadDirection().x * way, 0.9f);
        ASSERT_EQ(snake->m_facingLeft, way < 0.0f);
        ASSERT_GT(snake->m_groundNormal.y, 0.99f) << "the floor's normal";

        // The planet: 230 from the pillar and its top 570 over the floor; the
        // head is dropped 40 to its facing side of the top.
        auto* magnet = MakePlanet<MagnetPlanet>(ObjectType::MagnetPlanet, centre);
        ASSERT_NE(magnet, nullptr);
        const Vector3 drop = Vector3(centre.x + way * 40.0f, centre.y + Planet::kRadius + 80.0f, z) -
                             snake->MassAt(0)->m_position.Xyz();
        snake->Translate(drop.x, drop.y, 0.0f);
        if (Rope* rope = snake->GetRope()) rope->SetVelocity(0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(RunUntil([&] { return snake->m_planetKind == ObjectType::MagnetPlanet && magnet->HeldCount() >= 3; }, 120));
        Frames(20);
        ASSERT_TRUE(magnet->Holds(snake->MassAt(0)));
        EXPECT_EQ(snake->m_currentLand, shelf);
        EXPECT_GT(snake->m_groundNormal.y, 0.99f) << "on the planet the ground stays the floor";
        EXPECT_EQ(snake->m_facingLeft, way < 0.0f);

        // The stick the way the snake faces, away from the pillar, crawls it
        // round the planet: it never dances.
        pad.leftStickX = static_cast<int16_t>(way * 32767.0f);
        for (int frame = 0; frame < 60; ++frame) {
            engine.RunFrame();
            ASSERT_FALSE(snake->m_dancing) << "frame " << frame;
        }
        ASSERT_EQ(snake->m_planetKind, ObjectType::MagnetPlanet);
        EXPECT_GT(snake->m_groundNormal.y, 0.99f);
        const Vector3 head = snake->MassAt(0)->m_position.Xyz();
        EXPECT_LT(std::fabs(pillarX - head.x), head.y - kFloorY) << "the pillar's face is the shelf's edge nearest the head";
        const Vector3 outward = (head - centre).Normalized();
        ASSERT_LT(outward.x * way, -0.5f) << "the hanging body has dragged the head round on to the flank";

        // With the trigger the head leaps off the planet, though the stick
        // points into it.
        pad.rightTrigger = 255;
        Frames(2);
        const Vector3 leap = snake->MassAt(0)->m_velocity;
        pad.rightTrigger = 0;
        EXPECT_FALSE(snake->m_wallJump);
        EXPECT_TRUE(snake->m_inAir);
        EXPECT_EQ(magnet->HeldCount(), 0u) << "the magnet lets go at the leap";
        EXPECT_GT(leap.Length(), 300.0f);
        EXPECT_GT(leap.Normalized().Dot(outward), 0.5f) << "away from the planet, not into it";
        const float headRadius = snake->MassAt(0)->GetHeight() * 0.5f;
        const bool clear = RunUntil([&] {
            const float gap = (snake->MassAt(0)->m_position.Xyz() - centre).Length() - Planet::kRadius - headRadius;
            return gap > 2.0f * headRadius;
        }, 30);
        EXPECT_TRUE(clear) << "the head gets clear of the planet";
        pad = RawPadState{};
        magnet->Kill();
        shelf->Kill();
        Frames(1);
    }
}

TEST_F(SnakePlay, APortalTouchedByAnotherBodyOrATunnelWithOnePortalMovesNobody) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    auto portalAt = [&](const Vector3& at) {
        auto* portal = dynamic_cast<Portal*>(Make(ObjectType::Portal));
        if (portal == nullptr) return portal;
        portal->SetPosition(at.x, at.y, at.z, 0.0f);
        if (auto* circle = dynamic_cast<CircleShape*>(portal->AddShape(ShapeKind::Circle))) {
            circle->m_radius = 80.0f;
            circle->SetPosition(portal->m_position);
        }
        portal->SetSide(1.0f);
        portal->Init();
        return portal;
    };
    const Vector4 at = snake->m_position;
    // A tunnel with only its A end, right on the snake: nothing happens.
    Portal* lone = portalAt(at.Xyz());
    auto* halfTunnel = dynamic_cast<PortalTunnel*>(Make(ObjectType::PortalTunnel));
    ASSERT_TRUE(lone != nullptr && halfTunnel != nullptr);
    halfTunnel->m_portalA = lone;
    halfTunnel->Init();
    Frames(20);
    EXPECT_FALSE(halfTunnel->m_teleporting);
    EXPECT_NEAR(snake->m_position.x, at.x, 150.0f) << "the snake stays where it was";
    lone->Kill();
    halfTunnel->Kill();
    Frames(2);

    // A ball in portal A, far from the snake: the ball is not the player,
    // so nobody is sent through.
    const Vector3 away = at.Xyz() + Vector3(-600.0f, 0.0f, 0.0f);
    auto* ball = dynamic_cast<RigidBody*>(Make(ObjectType::ZepaBall));
    ASSERT_NE(ball, nullptr);
    ball->SetPosition(away.x, away.y + 20.0f, away.z, 0.0f);
    ball->Init();
    ball->SetActive(true);
    ball->SetFlag(ObjectFlags::Solid, true);
    if (ball->m_shapes.empty()) {
        if (auto* circle = dynamic_cast<CircleShape*>(ball->AddShape(ShapeKind::Circle))) {
            circle->m_radius = 20.0f;
            circle->SetPosition(ball->m_position);
        }
    }
    Portal* a = portalAt(away);
    Portal* b = portalAt(at.Xyz() + Vector3(1500.0f, 300.0f, 0.0f));
    auto* tunnel = dynamic_cast<PortalTunnel*>(Make(ObjectType::PortalTunnel));
    ASSERT_TRUE(a != nullptr && b != nullptr && tunnel != nullptr);
    tunnel->m_portalA = a;
    tunnel->m_portalB = b;
    tunnel->Init();
    const float before = snake->m_position.x;
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame();
        ASSERT_FALSE(tunnel->m_teleporting) << "frame " << i;
    }
    // The portal's own count of what is inside it: the ball's circle is
    // not the player's, a mass of the snake is.
    ASSERT_FALSE(ball->m_shapes.empty());
    a->m_sensorContacts.assign(1, ball->m_shapes.front());
    EXPECT_FALSE(a->PlayerInside());
    a->m_sensorContacts.assign(1, snake->MassAt(0)->m_shapes.front());
    EXPECT_TRUE(a->PlayerInside());
    a->m_sensorContacts.clear();
    EXPECT_NEAR(snake->m_position.x, before, 150.0f);
}

// However high it is dropped, the snake comes to rest lying on the ground
// at one height, the right way up, and crawls off the way its head points:
// every other drop laid anew, straight, by the body's set-up, the rest
// dropped as it lay.
TEST_F(SnakePlay, DroppedFromAnyHeightTheSnakeRestsAtOneHeightAndCrawls) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    const auto meanY = [&] {
        float sum = 0.0f;
        for (int i = 0; i < snake->MassCount(); ++i) sum += snake->MassAt(i)->m_position.y;
        return sum / static_cast<float>(snake->MassCount());
    };
    const float restY = meanY();
    ASSERT_NEAR(restY, kGroundY + snake->MassAt(0)->GetHeight() * 0.5f, 2.0f) << "the first rest lies on the ground";
    for (int height = 0; height <= 200; height += 20) {
        SCOPED_TRACE(height);
        const Vector3 at(kSpotX, restY + static_cast<float>(height), -200.0f);
        if (height % 40 == 0) {
            snake->BuildBody(at);
            snake->UpdateBody();
        } else {
            snake->SetPosition(at.x, at.y, at.z, snake->m_position.w);
            if (Rope* rope = snake->GetRope()) rope->SetVelocity(0.0f, 0.0f, 0.0f);
        }
        Frames(60);
        EXPECT_NEAR(meanY(), restY, 1.0f) << "at rest on the ground";
        for (int i = 0; i < snake->MassCount(); ++i) EXPECT_NEAR(snake->MassAt(i)->m_position.y, restY, 1.0f) << "mass " << i;
        EXPECT_FALSE(snake->m_inAir);
        EXPECT_GT(snake->m_parts.front()->m_up.y, 0.9f) << "the right way up";
        const float x = snake->MassAt(0)->m_position.x;
        const float way = snake->GetHeadDirection().x < 0.0f ? -1.0f : 1.0f;
        pad.leftStickX = static_cast<int16_t>(way * 32767.0f);
        Frames(15);
        pad = RawPadState{};
        EXPECT_GT((snake->MassAt(0)->m_position.x - x) * way, 15.0f) << "it crawls";
    }
}

}  // namespace

// The start pod's circle (radius 60 about (0, -44)) reaches 24 below the
// ground's top: a body laid against its foot is pushed by it down and out,
// with masses' centres below the top. The ground must push each of them back
// up on to its top, not leave them inside it out of contact.
TEST_F(SnakePlay, MassesThePodPushesIntoTheGroundComeBackOutOnToIt) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    float nearest = -1e9f;
    for (int i = 0; i < snake->MassCount(); ++i) nearest = std::max(nearest, snake->MassAt(i)->m_position.x);
    // The end nearest the pod is laid 40 short of the pod's middle.
    snake->SetPosition(snake->m_position.x - 40.0f - nearest, snake->m_position.y, snake->m_position.z, 0.0f);
    Frames(1);
    std::vector<int> pushedIn;
    for (int i = 0; i < snake->MassCount(); ++i) {
        if (snake->MassAt(i)->m_position.y < kGroundY) pushedIn.push_back(i);
    }
    ASSERT_FALSE(pushedIn.empty()) << "the pod pushed masses below the ground's top";
    Frames(120);
    const float radius = snake->MassAt(0)->GetHeight() * 0.5f;
    for (int i = 0; i < snake->MassCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(snake->MassAt(i)->m_position.y, kGroundY + radius - 3.0f) << "x " << snake->MassAt(i)->m_position.x;
    }
    for (int i : pushedIn) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(snake->MassAt(i)->m_position.y, kGroundY + radius, 3.0f) << "back on the ground";
        EXPECT_FALSE(snake->MassAt(i)->m_solidContacts.empty());
    }
}

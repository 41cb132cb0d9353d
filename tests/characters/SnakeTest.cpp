#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "characters/Snake.h"
#include "data/DataTestSupport.h"
#include "engine/ConsoleCapture.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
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
class SnakePlay : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"Assets/Levels", "Data"}) {
            std::filesystem::copy(std::string(ZEPALUNE_SOURCE_DIR) + "/" + folder, scratch.Path(folder),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
    }
    void Boot() {
        engine.Init();
        engine.SetFixedFrameDt(0.016f);
        engine.GetWindow().SetPadSource(std::make_unique<HandPad>(&pad));
        engine.GetSerializer().SetRootFolder(scratch.Path());
        engine.GetGameStateManager().SetRootFolder(scratch.Path());
        auto small = MakeMessage<MsgSetResolution>();
        small.width = 320;
        small.height = 200;
        engine.Bus().Broadcast(small);
        // The game opens on its title; these tests begin in the first level.
        auto first = MakeMessage<MsgGoToLevelNamed>();
        first.name = "Meadow";
        engine.Bus().Broadcast(first);
        booted = true;
    }
    void TearDown() override {
        if (booted) engine.Shutdown();
    }
    GameLogic& Logic() { return engine.GetGameLogic(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    template <class Condition>
    bool RunUntil(Condition condition, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            engine.RunFrame();
        }
        return condition();
    }
    // The level starts with the frog out of its pod; the snake takes its
    // place on the ground to the right of the pod and settles.
    Snake* PlaySnake() {
        if (!booted) Boot();
        engine.RunFrame();
        if (!RunUntil([&] { return Logic().GetCurrentCharacter() != nullptr; })) return nullptr;
        Frames(60);
        Character* frog = Logic().GetCurrentCharacter();
        const Vector4 at = frog->m_position;
        Logic().SwitchCharacter(ObjectType::Snake);
        auto* snake = dynamic_cast<Snake*>(Logic().GetCurrentCharacter());
        if (snake == nullptr) return nullptr;
        snake->SetPosition(at.x + 250.0f, at.y + 40.0f, at.z, at.w);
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
    float HeadX(Snake& snake) { return snake.MassAt(0)->m_position.x; }
    float HeadY(Snake& snake) { return snake.MassAt(0)->m_position.y; }
    float LowestY(Snake& snake) {
        float y = snake.MassAt(0)->m_position.y;
        for (int i = 1; i < snake.MassCount(); ++i) y = std::min(y, snake.MassAt(i)->m_position.y);
        return y;
    }

    ScopedFatalHandler fatal;
    ScratchTree scratch;
    GameEngine engine;
    RawPadState pad{};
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
    const float startX = HeadX(*snake);
    ASSERT_GT(snake->GetHeadDirection().x, 0.0f) << "the snake starts facing +x";
    testing::internal::CaptureStdout();
    pad.leftStickX = 32767;
    Frames(120);
    pad.leftStickX = 0;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Move\n"), std::string::npos);
    const float crawled = HeadX(*snake) - startX;
    EXPECT_GT(crawled, 100.0f) << "two seconds of stick crawl the snake along the ground";
    EXPECT_GT(LowestY(*snake), -80.0f - 10.0f) << "on the ground, not through it";

    // The stick the other way turns it round, then crawls it back.
    testing::internal::CaptureStdout();
    pad.leftStickX = -32767;
    const bool turned = RunUntil([&] { return snake->GetHeadDirection().x < 0.0f; }, 240);
    Frames(60);
    pad.leftStickX = 0;
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Turn\n"), std::string::npos);
    EXPECT_TRUE(turned) << "the head points to -x";
}

TEST_F(SnakePlay, AStickAwayFromTheGroundMakesItDance) {
    Snake* snake = PlaySnake();
    ASSERT_NE(snake, nullptr);
    testing::internal::CaptureStdout();
    pad.leftStickY = 32767;
    Frames(30);
    pad.leftStickY = 0;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Dancing\n"), std::string::npos);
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
    EXPECT_GT(peak - restY, 40.0f) << "the jump lifts the head clear of the ground";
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

TEST_F(SnakePlay, BonesBelowOneCountAsOneWithAConsoleLine) {
    const std::string path = scratch.Path("Data") + "/Snake.xml";
    std::string text = ReadText(path);
    text = std::regex_replace(text, std::regex("Bones=\"[0-9]+\""), "Bones=\"0\"");
    std::ofstream(path) << text;
    ScopedConsoleCapture capture;
    Boot();
    engine.RunFrame();
    auto* snake = dynamic_cast<Snake*>(Logic().CharacterOfKind(ObjectType::Snake));
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(snake->m_bones, 1);
    EXPECT_EQ(snake->GetRope()->LinkCount(), 1u);
    EXPECT_EQ(snake->m_parts.size(), 1u) << "only the head";
    EXPECT_NE(capture.Text().find("Data/Snake.xml"), std::string::npos);
}

}  // namespace

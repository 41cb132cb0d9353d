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
#include "engine/Window.h"
#include "logic/GameLogic.h"
#include "objects/ObjectType.h"
#include "physics/Rope.h"
#include "platform/Pad.h"
#include "physics/CircleShape.h"
#include "physics/Shape.h"
#include "world/Portal.h"
#include "world/PortalTunnel.h"

namespace {

class HandPad : public PadSource {
public:
    explicit HandPad(RawPadState* state) : m_state(state) {}
    void Read(RawPadState& state) override { state = *m_state; }

private:
    RawPadState* m_state;
};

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

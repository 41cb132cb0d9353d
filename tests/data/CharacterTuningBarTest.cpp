#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "data/CharacterTuningKeys.h"
#include "data/DataTestSupport.h"
#include "platform/BarLayer.h"

namespace {

struct CharacterTuningBar : SerializerFixture {
    CharacterTuningBar() { bars::Init(); }
    ~CharacterTuningBar() override { bars::Terminate(); }

    void Send(MessageId id, Character& character) {
        auto m = MakeMessage<MsgWriteCharacterTuning>();
        m.id = id;
        m.character = &character;
        engine.Bus().Broadcast(m);
    }
};

// Every value the file holds is given a value of its own, written from the
// character's bar and read into a fresh character of the kind.
TEST_F(CharacterTuningBar, EveryKindReadsBackEveryValueItsBarWrote) {
    const struct {
        const char* file;
        std::function<std::unique_ptr<Character>(GameEngine&)> make;
    } rows[] = {
        {"Data/Pelican.xml", [](GameEngine& e) { return std::make_unique<Pelican>(e); }},
        {"Data/Frog.xml", [](GameEngine& e) { return std::make_unique<Frog>(e); }},
        {"Data/Snake.xml", [](GameEngine& e) { return std::make_unique<Snake>(e); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        std::unique_ptr<Character> written = row.make(engine);
        std::vector<CharacterTuningKey> keys = CharacterTuningKeys(*written);
        ASSERT_GT(keys.size(), 20u);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].isInt) {
                *static_cast<int32_t*>(keys[i].field) = static_cast<int32_t>(i) + 3;
            } else {
                *static_cast<float*>(keys[i].field) = static_cast<float>(i) * 1.5f + 0.25f;
            }
        }
        auto* frog = dynamic_cast<Frog*>(written.get());
        if (frog != nullptr) {
            frog->m_tongueAnchors = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
        }
        written->CreateTuningBar();
        Send(MsgWriteCharacterTuning, *written);
        ASSERT_TRUE(scratch.Exists(row.file));
        const std::string text = scratch.Read(row.file);
        EXPECT_NE(text.find("    <Properties "), std::string::npos) << text;
        EXPECT_NE(text.find("    <View "), std::string::npos) << text;

        std::unique_ptr<Character> read = row.make(engine);
        Send(MsgReadCharacterTuning, *read);
        std::vector<CharacterTuningKey> readKeys = CharacterTuningKeys(*read);
        ASSERT_EQ(readKeys.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i].attribute);
            if (keys[i].isInt) {
                EXPECT_EQ(*static_cast<int32_t*>(readKeys[i].field), *static_cast<int32_t*>(keys[i].field));
            } else {
                EXPECT_EQ(*static_cast<float*>(readKeys[i].field), *static_cast<float*>(keys[i].field));
            }
        }
        if (frog != nullptr) {
            auto& anchors = dynamic_cast<Frog&>(*read).m_tongueAnchors;
            ASSERT_EQ(anchors.size(), 2u);
            EXPECT_EQ(anchors[0].z, 3.0f);
            EXPECT_EQ(anchors[1].x, 4.0f);
        }
    }
}

TEST_F(CharacterTuningBar, TheBodyValuesAreTheBodysOwnFields) {
    scratch.Write("Data/Frog.xml", "<Frog><Properties Mass=\"0.5\" InertiaTensor=\"0.25\" Damping=\"0.98\"/></Frog>");
    scratch.Write("Data/Snake.xml", "<Snake><Properties Mass=\"0.125\" Damping=\"0.75\"/></Snake>");
    Frog frog(engine);
    Send(MsgReadCharacterTuning, frog);
    EXPECT_EQ(frog.m_inverseMass, 0.5f);
    EXPECT_EQ(frog.m_inverseInertia, 0.25f);
    EXPECT_EQ(frog.m_damping, 0.98f);
    Snake snake(engine);
    const float bodyDamping = snake.RigidBody::m_damping;
    Send(MsgReadCharacterTuning, snake);
    EXPECT_EQ(snake.m_inverseMass, 0.125f);
    EXPECT_EQ(snake.m_damping, 0.75f);  // the snake's own
    EXPECT_EQ(snake.RigidBody::m_damping, bodyDamping);
}

TEST_F(CharacterTuningBar, AnAppendingReadLeavesTheFrogsBarOnLiveAnchors) {
    scratch.Write("Data/Frog.xml", "<Frog><Shape TonguePosAX=\"7\"/></Frog>");
    Frog frog(engine);
    Send(MsgReadCharacterTuning, frog);
    frog.CreateTuningBar();
    Send(MsgReadCharacterTuning, frog);  // two more anchors
    ASSERT_EQ(frog.m_tongueAnchors.size(), 4u);
    frog.m_tongueAnchors[0].x = 9.0f;
    Send(MsgWriteCharacterTuning, frog);
    EXPECT_NE(scratch.Read("Data/Frog.xml").find("TonguePosAX=\"9.000000\""), std::string::npos);
}

TEST_F(CharacterTuningBar, ABarNeverBuiltLeavesTheTuningFileAlone) {
    scratch.Write("Data/Pelican.xml", "<Pelican><Properties Speed=\"400\"/></Pelican>");
    Pelican pelican(engine);
    EXPECT_EQ(pelican.m_tweakBar.Name(), "Pelican");
    testing::internal::CaptureStdout();
    Send(MsgWriteCharacterTuning, pelican);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scratch.Read("Data/Pelican.xml"), "<Pelican><Properties Speed=\"400\"/></Pelican>");
}

}  // namespace

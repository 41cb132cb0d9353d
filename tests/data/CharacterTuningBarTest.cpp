/*
 * Checks the round trip of character tuning between a character's fields, its tuning bar and its
 * XML file. Read and write requests go over the engine's bus, and the tests then compare fields or
 * search the file's text. A write changes the file only after the tuning was read, or marked as
 * read, and the bar was built. The tests also cover values that play has altered: the file gets
 * the tuned value while the character keeps the running one.
 */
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

// Bars exist only between Init and Terminate, so both frame the test body. The destructor here
// runs before the base fixture's, so the bars are terminated while the engine still exists.
struct CharacterTuningBar : SerializerFixture {
    CharacterTuningBar() { bars::Init(); }
    ~CharacterTuningBar() override { bars::Terminate(); }

    // One message type serves both directions: the id is overwritten to choose read or write. The
    // character travels as a pointer, so a read fills the caller's own object.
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
        auto* frog = dynamic_cast<Frog*>(written.get());
        // The keys point at fields, anchors included, so the two anchors have to be there before
        // the keys are gathered. Resizing the vector later could leave those pointers dangling.
        if (frog != nullptr) frog->m_tongueAnchors = {Vector3(), Vector3()};
        std::vector<CharacterTuningKey> keys = CharacterTuningKeys(*written);
        ASSERT_GT(keys.size(), 20u);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Key 4 becomes 7 as an int or 6.25 as a float. No value is zero, so a field the read
            // skipped shows up, and multiples of 0.25 pass through six-decimal text without
            // rounding, which lets the checks below compare exactly.
            if (keys[i].isInt) {
                *static_cast<int32_t*>(keys[i].field) = static_cast<int32_t>(i) + 3;
            } else {
                *static_cast<float*>(keys[i].field) = static_cast<float>(i) * 1.5f + 0.25f;
            }
        }
        // Values set by hand stand for tuning that was read.
        written->m_tuningRead = true;
        written->CreateTuningBar();
        Send(MsgWriteCharacterTuning, *written);
        ASSERT_TRUE(scratch.Exists(row.file));
        const std::string text = scratch.Read(row.file);
        EXPECT_NE(text.find("    <Properties "), std::string::npos) << text;
        EXPECT_NE(text.find("    <View "), std::string::npos) << text;

        std::unique_ptr<Character> read = row.make(engine);
        Send(MsgReadCharacterTuning, *read);
        // Gathered after the read, because reading is what gives the fresh frog its anchors;
        // before it, the two key lists would differ in length.
        std::vector<CharacterTuningKey> readKeys = CharacterTuningKeys(*read);
        ASSERT_EQ(readKeys.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i].attribute);
            // The leading space and the trailing =" match whole attribute names, so Speed isn't
            // found inside RotatorSpeed.
            const bool inFile = text.find(std::string(" ") + keys[i].attribute + "=\"") != std::string::npos;
            if (!keys[i].OnBar()) {
                // Read from the file only: never written back.
                EXPECT_FALSE(inFile);
                continue;
            }
            EXPECT_TRUE(inFile);
            if (keys[i].role == TuningKeyRole::kWriteOnly) {
                // Written, never read back: the fresh character keeps its own.
                if (keys[i].isInt) {
                    EXPECT_EQ(*static_cast<int32_t*>(readKeys[i].field), 0);
                } else {
                    EXPECT_EQ(*static_cast<float*>(readKeys[i].field), 0.0f);
                }
                continue;
            }
            if (keys[i].isInt) {
                EXPECT_EQ(*static_cast<int32_t*>(readKeys[i].field), *static_cast<int32_t*>(keys[i].field));
            } else {
                EXPECT_EQ(*static_cast<float*>(readKeys[i].field), *static_cast<float*>(keys[i].field));
            }
        }
        if (frog != nullptr) {
            EXPECT_EQ(dynamic_cast<Frog&>(*read).m_tongueAnchors.size(), 2u);
        }
    }
}

// The Mass and InertiaTensor attributes land in the inverse fields unchanged: 0.5 is read as 0.5,
// not turned into 2. Snake declares an m_damping that hides RigidBody's, so the base field has to
// be named in full to show that the read left it alone.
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

// The second read grows the anchor vector, which may move its elements after the bar was built on
// them. Changing the first anchor from 7 to 9 afterwards shows whether the write follows the live
// element or an old address.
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

// What a character changes while it plays is no tuning: 'q' writes the value
// that was read (or tuned), and the running value is back afterwards.
TEST_F(CharacterTuningBar, QWritesTheTunedValueOfWhatPlayChanged) {
    scratch.Write("Data/Frog.xml",
                  "<Frog><Properties RotatorSpeed=\"600\"/><View CamOffsetX=\"5\" CamOffsetY=\"60\" "
                  "CamOffsetZ=\"1000\"/></Frog>");
    scratch.Write("Data/Pelican.xml", "<Pelican><Properties Damping=\"0.995\"/></Pelican>");
    const struct {
        const char* file;
        std::function<std::unique_ptr<Character>(GameEngine&)> make;
        // Plays the change; answers the field it left a running value in.
        std::function<float*(Character&)> play;
        // The attribute text the file must hold after saving: the value from before play, with six
        // decimals.
        const char* written;
    } rows[] = {
        {"Data/Frog.xml", [](GameEngine& e) { return std::make_unique<Frog>(e); },
         [](Character& c) {
             // A gear turning the other way.
             msg::FrogAttachToPole attach{};
             attach.direction = 0;
             auto& frog = static_cast<Frog&>(c);
             frog.AttachToPole(attach);
             return &frog.m_rideRotatorSpeed;
         },
         "RotatorSpeed=\"600.000000\""},
        {"Data/Frog.xml", [](GameEngine& e) { return std::make_unique<Frog>(e); },
         [](Character& c) {
             // A zoom camera trigger's offset.
             c.m_cameraOffset = Vector3(300, -40, 2000);
             // Marks the offset as changed by play, so the file has to get m_keptCameraOffset (5,
             // 60, 1000) instead of the current one.
             c.m_cameraOffsetPosed = true;
             return &c.m_cameraOffset.y;
         },
         "CamOffsetX=\"5.000000\" CamOffsetY=\"60.000000\" CamOffsetZ=\"1000.000000\""},
        {"Data/Pelican.xml", [](GameEngine& e) { return std::make_unique<Pelican>(e); },
         [](Character& c) {
             // An enemy defeated in a swirl cuts the damping for the combo window.
             auto& pelican = static_cast<Pelican&>(c);
             // The tuned 0.995 is set aside before the cut. The field then runs at about 0.149,
             // yet the file must still say 0.995.
             pelican.m_savedDamping = pelican.m_damping;
             pelican.m_damping *= 0.15f;
             pelican.m_isReleased = 1;
             return &pelican.m_damping;
         },
         "Damping=\"0.995000\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.written);
        std::unique_ptr<Character> character = row.make(engine);
        Send(MsgReadCharacterTuning, *character);
        // As the character's set-up keeps it.
        character->m_keptCameraOffset = character->m_cameraOffset;
        character->CreateTuningBar();
        float* field = row.play(*character);
        // Copied before saving, since field points into the character and would show any value the
        // save left behind there.
        const float running = *field;
        character->SaveTuning();
        EXPECT_NE(scratch.Read(row.file).find(row.written), std::string::npos) << scratch.Read(row.file);
        EXPECT_EQ(*field, running) << "the running value stays in play";
    }
}

// The bar is built here, so the missing read alone holds the write back. No file is created, and
// the console names the one left alone.
TEST_F(CharacterTuningBar, ATuningNeverReadIsNeverWritten) {
    Snake snake(engine);
    snake.CreateTuningBar();
    testing::internal::CaptureStdout();
    Send(MsgWriteCharacterTuning, snake);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("No Snake tuning was read; Data/Snake.xml is left as it is"),
              std::string::npos);
    EXPECT_FALSE(scratch.Exists("Data/Snake.xml"));
}

TEST_F(CharacterTuningBar, ABarNeverBuiltLeavesTheTuningFileAlone) {
    scratch.Write("Data/Pelican.xml", "<Pelican><Properties Speed=\"400\"/></Pelican>");
    Pelican pelican(engine);
    EXPECT_EQ(pelican.m_tweakBar.Name(), "Pelican");
    testing::internal::CaptureStdout();
    Send(MsgWriteCharacterTuning, pelican);
    // Ends the capture begun above; the text is dropped because only the unchanged file matters
    // here.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scratch.Read("Data/Pelican.xml"), "<Pelican><Properties Speed=\"400\"/></Pelican>");
}

}  // namespace

/*
 * Tests how the tuning of a character is read from the XML file of its kind. Each fixture test
 * writes small files into the scratch tree, builds a character, broadcasts a read message that
 * points at it and compares single fields afterwards. The files have to be written before the
 * broadcast, and a value that should survive the read is set between construction and the read.
 * The last test leaves the scratch tree aside and reads the files of the source tree.
 */
#include <gtest/gtest.h>

#include "characters/Frog.h"
#include "characters/Pelican.h"
#include "characters/Snake.h"
#include "data/DataTestSupport.h"

namespace {

struct CharacterTuning : SerializerFixture {
    // Goes through the bus instead of calling the serializer, so the handler of the message is
    // tested too. The character is filled in place through the pointer, and the callers check it
    // as soon as this returns.
    void Read(Character& character) {
        auto m = MakeMessage<MsgReadCharacterTuning>();
        m.character = &character;
        engine.Bus().Broadcast(m);
    }
};

TEST_F(CharacterTuning, EachKindReadsItsOwnFileAndOnlyItsKeys) {
    scratch.Write("Data/Pelican.xml",
                  "<Pelican ChargeColX=\"5\"><Explosion ExplosionForce=\"11\" ExplosionScaleY=\"12\" ExplosionTime=\"60\"/>"
                  "<Properties Speed=\"400\" LevitationDelta=\"7\" SwirlDecelaration=\"0.5\" SwirlDeceleration=\"9\"/>"
                  "<View CamOffsetZ=\"1200\" CameraSlowDown=\"0.25\" CameraDistance=\"5\"/></Pelican>");
    scratch.Write("Data/Frog.xml",
                  "<Frog><Properties RotatorExtraForce=\"3\" FallTime=\"45\" ZepapodEntrnanceSpeed=\"8\"/>"
                  "<Explosion ExplosionTime=\"60\" ExplosionCount=\"4\"/><Death SpiritColorZ=\"1\"/></Frog>");
    scratch.Write("Data/Snake.xml",
                  "<Snake><Explosion ExplosionTime=\"60\"/><Properties AttackStopTreshold=\"50\" StraightingSpeed=\"0.2\" WallJumpTime=\"20\"/>"
                  "<Shape Width=\"24\" BoneLength=\"18\" Bones=\"12\"/><View CameraOffsetY=\"60\"/></Snake>");

    Pelican pelican(engine);
    // Neither 0.5 nor 9, so the check below can tell apart a value left alone, the right key and
    // the similar key.
    pelican.m_swirlDecelaration = 1.0f;
    pelican.m_impactInterval = 77;  // no "Impact" element: kept
    Read(pelican);
    EXPECT_EQ(pelican.m_explosionForce, 11.0f);
    EXPECT_EQ(pelican.m_explosionScale.y, 12.0f);
    EXPECT_EQ(pelican.m_speed, 400.0f);
    EXPECT_EQ(pelican.m_levitationDelta, 7);
    EXPECT_EQ(pelican.m_swirlDecelaration, 0.5f);  // the file's spelling, not the near miss
    EXPECT_EQ(pelican.m_cameraOffset.z, 1200.0f);
    EXPECT_EQ(pelican.m_cameraSlowDown, 0.25f);
    EXPECT_EQ(pelican.m_impactInterval, 77);
    // Written from the bar, never read back.
    EXPECT_EQ(pelican.m_explosionTime, 0);
    EXPECT_EQ(pelican.m_chargeCol.x, 0.0f);

    Frog frog(engine);
    Read(frog);
    EXPECT_EQ(frog.m_rotatorExtraForce, 3.0f);
    EXPECT_EQ(frog.m_fallTime, 45);
    EXPECT_EQ(frog.m_zepapodEntrnanceSpeed, 8.0f);
    // The same ExplosionTime="60" stands in all three files, but only the frog takes it; the
    // pelican and the snake stay at 0.
    EXPECT_EQ(frog.m_explosionTime, 60);
    EXPECT_EQ(frog.m_explosionCount, 4.0f);
    EXPECT_EQ(frog.m_spiritColor.z, 1.0f);

    Snake snake(engine);
    Read(snake);
    EXPECT_EQ(snake.m_attackStopTreshold, 50.0f);
    // EXPECT_EQ on floats is exact, so the text "0.2" has to parse to the very float that 0.2f
    // gives.
    EXPECT_EQ(snake.m_straightingSpeed, 0.2f);
    EXPECT_EQ(snake.m_wallJumpTime, 20);
    EXPECT_EQ(snake.m_width, 24);
    EXPECT_EQ(snake.m_boneLength, 18.0f);
    EXPECT_EQ(snake.m_bones, 12);
    EXPECT_EQ(snake.m_cameraOffset.y, 60.0f);
    EXPECT_EQ(snake.m_explosionTime, 0);
}

// A read appends anchors and does not replace them: the count goes from 2 to 4. The A keys fill
// index 0 and the B keys index 1, so TonguePosAX="20" lands in [0].x and TonguePosBY="10" in
// [1].y, while a coordinate without a key is 0.
TEST_F(CharacterTuning, FrogAppendsTwoAnchorsPerReadAndFillsTheFirstTwo) {
    scratch.Write("Data/Frog.xml", "<Frog><Shape TonguePosAX=\"20\" TonguePosBY=\"10\"/></Frog>");
    Frog frog(engine);
    Read(frog);
    ASSERT_EQ(frog.m_tongueAnchors.size(), 2u);
    EXPECT_EQ(frog.m_tongueAnchors[0].x, 20.0f);
    EXPECT_EQ(frog.m_tongueAnchors[0].y, 0.0f);
    EXPECT_EQ(frog.m_tongueAnchors[1].y, 10.0f);
    Read(frog);
    ASSERT_EQ(frog.m_tongueAnchors.size(), 4u);
    EXPECT_EQ(frog.m_tongueAnchors[0].x, 20.0f);
}

// Width and bones start at 8 and 6, so these numbers in the expected columns mean that the
// attribute was refused. The two are judged separately: in the last row the unreadable width keeps
// 8 while 256 bones are taken. Bone counts of 1 and 256 pass; 0 and 2000000000 do not.
TEST_F(CharacterTuning, SnakeShapeOutOfRangeKeepsTheValueItHad) {
    struct Case {
        const char* shape;
        int width, bones;
    };
    const Case cases[] = {
        {"<Shape Width=\"-5\" Bones=\"0\"/>", 8, 6},
        {"<Shape Width=\"100000\" Bones=\"2000000000\"/>", 8, 6},
        {"<Shape Width=\"30\" Bones=\"1\"/>", 30, 1},
        {"<Shape Width=\"x\" Bones=\"256\"/>", 8, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        scratch.Write("Data/Snake.xml", std::string("<Snake>") + c.shape + "</Snake>");
        // A new snake for each row, so that a value accepted in one row cannot pass for a kept one
        // in the next.
        Snake snake(engine);
        snake.m_width = 8;
        snake.m_bones = 6;
        // Keeps what the read prints out of the test log. GoogleTest allows one stdout capture at
        // a time, so it has to end before the next row starts another.
        testing::internal::CaptureStdout();
        Read(snake);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(snake.m_width, c.width);
        EXPECT_EQ(snake.m_bones, c.bones);
    }
}

TEST_F(CharacterTuning, OtherKindsAndMissingFilesChangeNothing) {
    scratch.Write("Data/Pelican.xml", "<Pelican><Properties Speed=\"400\"/></Pelican>");
    Pelican notAPelican(engine);
    // The type number decides, not the C++ class: with another type this Pelican object does not
    // get the 400 from Data/Pelican.xml.
    notAPelican.m_type = 4;
    Read(notAPelican);
    EXPECT_EQ(notAPelican.m_speed, 1.0f) << "the constructor default stays";
    Snake snake(engine);
    snake.m_speed = 3.0f;
    Read(snake);  // no Data/Snake.xml here
    EXPECT_EQ(snake.m_speed, 3.0f);
}

// A plain TEST, because the fixture would root the serializer in the scratch tree. Only signs and
// lower limits are checked, so the shipped numbers can be tuned without touching this test.
TEST(ShippedCharacterTuning, TheThreeFilesReadWithSensibleValues) {
    GameEngine engine;
    engine.GetSerializer().SetRootFolder(ZEPALUNE_SOURCE_DIR);
    Pelican pelican(engine);
    Frog frog(engine);
    Snake snake(engine);
    // The list type is spelled out because three different pointer types give the compiler no
    // common element type to deduce.
    for (Character* c : std::initializer_list<Character*>{&pelican, &frog, &snake}) {
        auto m = MakeMessage<MsgReadCharacterTuning>();
        m.character = c;
        engine.Bus().Broadcast(m);
        EXPECT_GT(c->m_speed, 0.0f);
        EXPECT_GT(c->m_cameraOffset.z, 0.0f);
        EXPECT_GT(c->m_explosionCount, 0.0f);
    }
    // One read on a new frog, hence exactly two anchors.
    EXPECT_EQ(frog.m_tongueAnchors.size(), 2u);
    EXPECT_GE(snake.m_bones, 1);
    EXPECT_GT(snake.m_boneLength, 0.0f);
    EXPECT_LT(frog.m_gravity.y, 0.0f);
}

}  // namespace

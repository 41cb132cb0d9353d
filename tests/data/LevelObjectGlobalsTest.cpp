/*
 * Tests how settings shared by a kind of object travel between one XML file and live objects, in
 * both directions. The loading tests put a small file into the scratch tree, read a level or fill
 * a single object, and check its fields. The saving tests change fields on created objects, save,
 * and search the resulting text, where what stayed untouched matters as much as the new values.
 * The last test needs no engine and only reads the file in the source tree.
 */
#include <gtest/gtest.h>

#include "data/LevelTestSupport.h"
#include "logic/PathEffect.h"
#include "physics/Rope.h"
#include "world/DeathBall.h"
#include "world/Gate.h"
#include "world/LaunchPole.h"
#include "world/Snail.h"
#include "world/Trampoline.h"
#include "world/Vine.h"
#include "world/VultureSpawner.h"
#include "world/ZepaBall.h"

// Data/GameObjectGlobals.xml: applied after every level read, counting the
// level's balls, and updated from the level's objects on the editor's save.

namespace {

class ObjectGlobals : public LevelFixture {
protected:
    // Adds the root element, so a test spells out only the kinds. A ball is Zepaball in this file
    // but ZepaBall in a level, and XML names are case-sensitive.
    void WriteGlobals(const std::string& body) { scratch.Write("Data/GameObjectGlobals.xml", "<Globals>" + body + "</Globals>"); }
    std::string Globals() { return scratch.Read("Data/GameObjectGlobals.xml"); }
    bool SaveGlobals() { return serializer().SaveGameObjectGlobals(); }

    std::string Balls(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "<ZepaBall ZepaType=\"0\">" + Blocks(static_cast<float>(i)) + "</ZepaBall>";
        return text;
    }
    std::string Snails(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "<Snail>" + Blocks() + "</Snail>";
        return text;
    }
};

// The level's balls count only if the file has a Zepaball element, and each snail adds its
// ZepaballCount. With ten balls and two snails the first row gives 10 + 2 * 3 = 16; without the
// ball element only 2 * 3 = 6 is left.
TEST_F(ObjectGlobals, TheBallTotalCountsBallsAndTheEnemiesBalls) {
    const struct {
        const char* globals;
        int32_t total;
    } rows[] = {
        {"<Zepaball Scale=\"2\"/><Snail ZepaballCount=\"3\"/>", 16},
        {"<Snail ZepaballCount=\"3\"/>", 6},
        // A snail element without a count drops no balls and takes none off.
        {"<Zepaball/><Snail/>", 10},
        {"", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.globals);
        // A fresh engine per row keeps the previous row's balls and snails out of the next total.
        Restart();
        WriteGlobals(row.globals);
        WriteLevel("Balls", MinimalLevel("Balls", Balls(10) + Snails(2)));
        LevelState* level = Load("Balls");
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->m_totalBallCount, row.total);
    }
}

// Follows attributes from the file to the fields of several kinds in one load. The single Scale
// number is looked for on y for the ball, z for the snail and x for the pole.
TEST_F(ObjectGlobals, EveryObjectGetsItsKindsValues) {
    WriteGlobals(
        "<Zepaball Scale=\"2\" AttractionForce=\"40\"><PopEffect><ParticleEffect Count=\"8\"/></PopEffect></Zepaball>"
        "<Snail Speed=\"3\" RotateSpeed=\"1.5\" ZepaballCount=\"2\" Scale=\"1.25\">"
        "<SplashEffect><ParticleEffect Force=\"6\" Bloom=\"0\"/></SplashEffect></Snail>"
        "<LaunchPole Bloom=\"0\" Scale=\"3\"><PathScale x=\"4\" y=\"5\" z=\"6\"/></LaunchPole>"
        "<Trampoline Scale=\"30\" BoingAmplitude=\"7\" TrampolineForce=\"900\"/>"
        "<Vine Length=\"8\" Relaxation=\"40\"/>");
    // The pole carries a LinePathEffect among its items because PathScale is expected on that
    // effect, while Scale goes to the pole itself.
    WriteLevel("Kinds", MinimalLevel("Kinds",
                                     "<ZepaBall ZepaType=\"0\">" + Blocks() + "</ZepaBall>"
                                     "<ZepaBall ZepaType=\"2\">" + Blocks() + "</ZepaBall>" + Snails(1) +
                                     "<LaunchPole>" + Blocks(0, "<Items><LinePathEffect><ParticleEffect/>"
                                                                "</LinePathEffect></Items>") + "</LaunchPole>"
                                     "<Trampoline>" + Blocks() + "</Trampoline>"));
    ASSERT_NE(Load("Kinds"), nullptr);
    std::vector<Object*> balls = OfType(ObjectType::ZepaBall);
    ASSERT_EQ(balls.size(), 2u);
    EXPECT_EQ(balls[0]->m_scale.y, 2.0f);
    EXPECT_NE(balls[1]->m_scale.y, 2.0f);  // a diamond keeps its size
    auto* ball = static_cast<ZepaBall*>(balls[0]);
    EXPECT_EQ(ball->m_attractionForce, 40.0f);
    ASSERT_NE(ball->FindItem(LogicItemType::PopEffect), nullptr);
    EXPECT_EQ(static_cast<ParticleEffectItem*>(ball->FindItem(LogicItemType::PopEffect))->m_count, 8.0f);
    // Even without a "PopEffect" child the diamond gets its pop effect.
    EXPECT_NE(static_cast<ZepaBall*>(balls[1])->FindItem(LogicItemType::PopEffect), nullptr);

    auto* snail = First<Snail>(ObjectType::Snail);
    EXPECT_EQ(snail->m_speed, 3.0f);
    EXPECT_EQ(snail->m_rotationSpeed, 1.5f);
    EXPECT_EQ(snail->m_ballCount, 2);
    EXPECT_EQ(snail->m_scale.z, 1.25f);
    auto* splash = static_cast<ParticleEffectItem*>(snail->FindItem(LogicItemType::SplashEffect));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->m_force, 6.0f);
    // The file says Bloom 0 for this effect and for the pole's, yet both are expected to hold 1,
    // so a loader that copied the zero across would fail here.
    EXPECT_EQ(splash->m_bloom, 1.0f);

    auto* pole = First<LaunchPole>(ObjectType::LaunchPole);
    EXPECT_EQ(pole->m_scale.x, 3.0f);
    ASSERT_NE(pole->FindPathEffect(), nullptr);
    EXPECT_EQ(pole->FindPathEffect()->m_bloom, 1.0f);
    EXPECT_EQ(pole->FindPathEffect()->m_scale.y, 5.0f);

    auto* trampoline = First<Trampoline>(ObjectType::Trampoline);
    EXPECT_EQ(trampoline->m_bounceAmplitude, 7.0f);
    EXPECT_EQ(trampoline->m_trampolineForce, 900.0f);
}

// Fills one object directly, with no level read. Length becomes the length of a rope segment, and
// the file's Relaxation of 40 is expected to arrive as 25, so that number is not simply copied.
TEST_F(ObjectGlobals, AVineGetsItsRopeSegmentLengthAndRelaxation) {
    WriteGlobals("<Vine Length=\"8\" Relaxation=\"40\"/>");
    auto* vine = CreateAs<Vine>(ObjectType::Vine);
    serializer().LoadGameObjectGlobals(*vine);
    Rope* rope = vine->GetRope();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->m_segmentLength, 8.0f);
    EXPECT_EQ(rope->m_relaxation, 25);
}

// Two snails with speeds 3 and 5 show which object speaks for its kind: the first one created, so
// the file's 1 becomes 3.000000. What no object supplies must survive, here the Tiger element, the
// Custom attribute and the XML comment.
TEST_F(ObjectGlobals, SavingTakesTheFirstObjectOfEachKindAndKeepsTheRest) {
    WriteGlobals("<!-- tuned by hand --><Tiger Speed=\"9\"/><Snail Speed=\"1\" Custom=\"kept\"/>");
    auto* first = CreateAs<Snail>(ObjectType::Snail);
    auto* second = CreateAs<Snail>(ObjectType::Snail);
    first->m_speed = 3.0f;
    second->m_speed = 5.0f;
    auto* gate = CreateAs<Gate>(ObjectType::Gate);
    gate->CreateMovement()->m_openSpeed = 11.0f;
    gate->m_areaOfEffect = 2.0f;
    auto* trampoline = CreateAs<Trampoline>(ObjectType::Trampoline);
    trampoline->m_trampolineForce = 123.0f;
    ASSERT_TRUE(SaveGlobals());
    const std::string text = Globals();
    // The match also fixes the order: Speed is updated in place, ahead of Custom. It leaves the
    // tag open, so further attributes may follow.
    EXPECT_NE(text.find("<Snail Speed=\"3.000000\" Custom=\"kept\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Tiger Speed=\"9\""), std::string::npos);  // no tiger: untouched
    EXPECT_NE(text.find("<!-- tuned by hand -->"), std::string::npos);
    EXPECT_NE(text.find("OpenSpeed=\"11.000000\""), std::string::npos);
    EXPECT_NE(text.find("AreaOfEffect=\"2.000000\""), std::string::npos);
    EXPECT_NE(text.find("TrampolineForce=\"123.000000\""), std::string::npos);
    // The next save updates the appended element instead of adding another.
    ASSERT_TRUE(SaveGlobals());
    const std::string again = Globals();
    // Equal first and last positions mean there is no second element. The bracket in the search
    // text keeps the TrampolineForce attribute from matching.
    EXPECT_EQ(again.find("<Trampoline"), again.rfind("<Trampoline"));
}

TEST_F(ObjectGlobals, AVultureSpawnersSoundRadiiAreItsOwnAndSetItsFade) {
    WriteGlobals("<VultureSpawner InnerSoundRadius=\"150\" OuterSoundRadius=\"900\"/>");
    auto* spawner = CreateAs<VultureSpawner>(ObjectType::VultureSpawner);
    ASSERT_NE(spawner, nullptr);
    auto read = MakeMessage<MsgReadGameObjectGlobals>();
    read.object = spawner;
    engine->Bus().Broadcast(read);
    EXPECT_FLOAT_EQ(spawner->m_innerSoundRadius, 150.0f);
    EXPECT_FLOAT_EQ(spawner->m_outerSoundRadius, 900.0f);
    // Init comes after the read because the near and far distances are expected to take the radii
    // the spawner holds by then, 150 and 900.
    spawner->Init();
    EXPECT_FLOAT_EQ(spawner->m_nearDistance, 150.0f);
    EXPECT_FLOAT_EQ(spawner->m_farDistance, 900.0f);
    // The editor's sound section edits them on the object; the save writes them.
    spawner->m_outerSoundRadius = 640.0f;
    ASSERT_TRUE(SaveGlobals());
    EXPECT_NE(Globals().find("OuterSoundRadius=\"640.000000\""), std::string::npos) << Globals();
}

// A behaviour's settings sit in a child element named after its kind, so saving a Follow ball adds
// FollowBehavior beside the existing AttackBehavior. That one still reads 1, not 1.000000, which
// shows it was not rewritten.
TEST_F(ObjectGlobals, ABehaviourIsSavedUnderItsOwnKindsElement) {
    WriteGlobals("<DeathBall><AttackBehavior AttackRadius=\"1\"/></DeathBall>");
    auto* ball = CreateAs<DeathBall>(ObjectType::DeathBall);
    ball->SetBehavior(DeathBallBehavior::Kind::Follow);
    ball->m_behavior->m_speedOrForce = 33.0f;
    ASSERT_TRUE(SaveGlobals());
    const std::string text = Globals();
    EXPECT_NE(text.find("<FollowBehavior AttackRadius=\"0.000000\" Speed=\"33.000000\""), std::string::npos) << text;
    EXPECT_NE(text.find("<AttackBehavior AttackRadius=\"1\""), std::string::npos);

    auto* other = CreateAs<DeathBall>(ObjectType::DeathBall);
    other->SetBehavior(DeathBallBehavior::Kind::Follow);
    serializer().LoadGameObjectGlobals(*other);
    EXPECT_EQ(other->m_behavior->m_speedOrForce, 33.0f);
}

TEST_F(ObjectGlobals, AMissingFileIsMadeOnTheFirstSave) {
    ASSERT_FALSE(scratch.Exists("Data/GameObjectGlobals.xml"));
    CreateAs<Snail>(ObjectType::Snail)->m_speed = 4.0f;
    ASSERT_TRUE(SaveGlobals());
    // A newly made element starts with Scale. In the earlier saving test Speed stayed in front
    // because the element already existed.
    EXPECT_NE(Globals().find("<Snail Scale="), std::string::npos);
    // A file that does not parse is left as it is.
    scratch.Write("Data/GameObjectGlobals.xml", "<Globals><Snail</Globals>");
    EXPECT_FALSE(SaveGlobals());
    EXPECT_EQ(Globals(), "<Globals><Snail</Globals>");
}

}  // namespace

namespace {

TEST(ShippedObjectGlobals, HoldsAnElementForEveryKind) {
    TiXmlDocument document;
    ASSERT_EQ(xml::LoadDocument(document, std::string(ZEPALUNE_SOURCE_DIR) + "/Data/GameObjectGlobals.xml"),
              xml::LoadResult::kLoaded);
    const TiXmlElement* root = xml::FirstElement(&document);
    for (const char* kind : {"Snail", "Tiger", "Hornet", "VultureSpawner", "LaunchPole", "SwingerPole", "RotatorPole",
                             "BoosterTube", "Zepapod", "Zepaball", "Gate", "Switch", "Edge", "Vine", "Portal",
                             "Trampoline", "VacuumTube", "Shield", "DeathBall"}) {
        EXPECT_NE(xml::FirstChild(root, kind), nullptr) << kind;
    }
    // Every enemy carries its balls, so a level's total counts them.
    EXPECT_GT(xml::ReadInt(xml::FirstChild(root, "Snail"), "ZepaballCount", -1), 0);
}

}  // namespace

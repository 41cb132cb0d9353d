/*
 * Puts level documents through Load and Save and checks the outcome as fields of the level record,
 * as live objects or as the text written back. A test either hands XML to WriteLevel or starts
 * from NewLevel. Save writes under the level's own name, so after it LevelText and the next Load
 * see the writer's text, no longer the hand-written one. Restart stands between a save and the
 * next load so that only the file carries state across. RichLevel feeds the last two tests, which
 * compare its text and count its objects, so a change to it must be matched in those counts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/LevelTestSupport.h"
#include "objects/Interactable.h"
#include "world/Fog.h"
#include "world/Land.h"
#include "world/LaunchPole.h"
#include "world/Light.h"
#include "world/ZepaBall.h"
#include "rendering/MeshRenderable.h"

// The level file as a whole: globals, the order of kinds, the start pod, the
// byte-identical round trip.

namespace {

using LevelFile = LevelFixture;

TEST_F(LevelFile, ReadsTheGlobalsIntoTheLevelRecord) {
    // The values are picked so that a corrected one cannot be mistaken for a copied one: a radius
    // and bloom factor of zero, angles beyond their limits, a direction that is not of unit
    // length, and an exit pod that names no next level.
    WriteLevel("Meadow",
               "<Meadow>\n<Globals TimeMedal=\"42.5\" DeathMedal=\"3\" ZepaballMedal=\"20\" Music=\"\">\n"
               "<Gravity x=\"0\" y=\"250\" z=\"1\"/>\n"
               "<Light Type=\"2\" Radius=\"0\" BloomFactor=\"0\" InnerAngle=\"2\" OuterAngle=\"3\">"
               "<Object/><Model/><RigidBody/><Direction x=\"0\" y=\"-3\" z=\"4\"/></Light>\n"
               "<Zepapod Type=\"1\" NextLevel=\"Lake\"><Object/><Model/><RigidBody/></Zepapod>\n"
               "<Zepapod Type=\"3\"><Object/><Model/><RigidBody/></Zepapod>\n"
               "<Fog Far=\"900\" Volume=\"0.5\" Cap=\"2\"><Object><Color x=\"0.1\" y=\"0.2\" z=\"0.3\" w=\"1\"/></Object>"
               "</Fog>\n</Globals>\n<Objects/>\n</Meadow>\n");
    LevelState* level = Load("Meadow");
    ASSERT_NE(level, nullptr);
    // Exact equality works here because 42.5, 3 and 20 have exact float forms. Values that are
    // computed, or have no such form, like the fog's 0.2, are compared with EXPECT_FLOAT_EQ
    // instead.
    EXPECT_EQ(level->m_timeMedal, 42.5f);
    EXPECT_EQ(level->m_deathMedal, 3.0f);
    EXPECT_EQ(level->m_zepaballMedal, 20.0f);
    EXPECT_EQ(level->GetMusic(), "Default");  // an empty "Music" leaves the name
    EXPECT_EQ(level->m_gravity.y, 250.0f);
    EXPECT_EQ(level->m_gravity.z, 1.0f);

    ASSERT_NE(level->m_light, nullptr);
    EXPECT_TRUE(level->m_light->m_shadowCaster);
    // Zero does not survive the read for these two: a Radius of 0 comes back as 1000 and a
    // BloomFactor of 0 as 1.
    EXPECT_EQ(level->m_light->m_radius, 1000.0f);
    EXPECT_EQ(level->m_light->m_bloomFactor, 1.0f);
    // The direction is brought to unit length: (0, -3, 4) has length 5, which gives -3/5 = -0.6
    // and 4/5 = 0.8.
    EXPECT_FLOAT_EQ(level->m_light->m_lightDirection.y, -0.6f);
    EXPECT_FLOAT_EQ(level->m_light->m_lightDirection.z, 0.8f);
    // The inner angle is held to the new light's outer angle, pi/3; the outer
    // angle to pi/2.
    EXPECT_FLOAT_EQ(level->m_light->m_innerAngle, 1.0471976f);
    // The file asks for 2 and 3 radians. Had the outer angle been set first, the inner one would
    // have been held to 1.5707964 as well, so the two differing results also pin the order in
    // which the angles are applied.
    EXPECT_FLOAT_EQ(level->m_light->m_outerAngle, 1.5707964f);

    ASSERT_NE(level->m_entryPod, nullptr);
    ASSERT_NE(level->m_exitPod, nullptr);
    EXPECT_EQ(level->m_entryPod->m_characterKind, 1);
    EXPECT_TRUE(level->m_entryPod->m_entryPod);
    EXPECT_TRUE(level->m_entryPod->m_startedHere);
    EXPECT_TRUE(level->m_exitPod->m_exitPod);
    // The second pod has no NextLevel, and the "Lake" of the first must not leak into the exit
    // pod, which ends up with Overworld.
    EXPECT_EQ(level->m_exitPod->m_nextLevel, "Overworld");
    ASSERT_NE(level->m_exitPod->GetMeshRenderable(), nullptr);
    EXPECT_EQ(level->m_exitPod->GetMeshRenderable()->GetArtName(), "ZepapodGold");

    ASSERT_NE(level->m_fog, nullptr);
    EXPECT_FLOAT_EQ(level->m_fog->m_color.y, 0.2f);
    EXPECT_EQ(level->m_fog->m_far, 900.0f);
    EXPECT_EQ(level->m_fog->m_volume, 0.5f);
    EXPECT_EQ(level->m_fog->m_cap, 2.0f);

    // Characters first, the start pod made the checkpoint, the count asked last.
    auto at = [this](MessageId id) { return std::find(seen.begin(), seen.end(), id) - seen.begin(); };
    // The roster makes the characters inside that broadcast, so their own
    // creations are seen before it; the level's pods come after it.
    EXPECT_LT(at(MsgCreateCharacters), at(MsgRegisterLevelPod) < static_cast<long>(seen.size()) ? at(MsgRegisterLevelPod) : at(MsgSetCheckpoint));
    // The lambda gives the index of the first message with that id, or seen.size() if there was
    // none. A checkpoint message that never came would therefore stand at the end, be less than
    // nothing and fail here.
    EXPECT_LT(at(MsgSetCheckpoint), at(MsgGetCurrentLevel));
}

// NewLevel already supplies both pods, so the test creates nothing and saves the level as it
// stands.
TEST_F(LevelFile, ExitPodIsWrittenWithThePlainMeshAndOverworld) {
    LevelState& level = NewLevel("Pods");
    ASSERT_TRUE(Save(level));
    const std::string text = LevelText("Pods");
    EXPECT_NE(text.find("Mesh=\"Zepapod\""), std::string::npos) << text;
    EXPECT_EQ(text.find("ZepapodGold"), std::string::npos);
    EXPECT_NE(text.find("NextLevel=\"Overworld\""), std::string::npos);
    // The gold mesh and the pod flags belong to the live object and must be unchanged after the
    // save; only the text carries the plain mesh name.
    EXPECT_EQ(level.m_exitPod->GetMeshRenderable()->GetArtName(), "ZepapodGold");
    EXPECT_TRUE(level.m_exitPod->m_exitPod);
    EXPECT_TRUE(level.m_entryPod->m_entryPod);
    // The pods are written in the globals only.
    EXPECT_EQ(text.find("<Zepapod", text.find("<Objects")), std::string::npos);
}

TEST_F(LevelFile, KindsAreCreatedInTheFixedOrderWhateverTheFileOrder) {
    // The file lists land, ball, pole, while the expected order is pole, land, ball. A reader that
    // simply followed the file would fail.
    WriteLevel("Order", MinimalLevel("Order",
                                     "<Land>" + Blocks(1) + "<General/></Land>\n"
                                     "<ZepaBall ZepaType=\"0\">" + Blocks(2) + "</ZepaBall>\n"
                                     "<LaunchPole Force=\"5\">" + Blocks(3) + "</LaunchPole>\n"));
    ASSERT_NE(Load("Order"), nullptr);
    std::vector<int32_t> order;
    ObjectManager& manager = engine->GetObjectManager();
    // The manager's list is walked along m_next up to End(), which is not itself an entry, and its
    // order is taken as the order of creation. Types outside the three are passed over, since the
    // level holds other objects too, such as its pods.
    for (Object* o = manager.First(); o != manager.End(); o = o->m_next) {
        if (o->GetType() == ObjectType::Land || o->GetType() == ObjectType::LaunchPole ||
            o->GetType() == ObjectType::ZepaBall) {
            order.push_back(o->GetType());
        }
    }
    EXPECT_EQ(order, (std::vector<int32_t>{ObjectType::LaunchPole, ObjectType::Land, ObjectType::ZepaBall}));
}

// A level with one of nearly every kind, mounted objects, items, links and a
// battle, written by hand the way an older editor might have.
std::string RichLevel() {
    // These items go to the launch pole alone. They include elements nested two deep, like the
    // ParticleEffect inside LinePathEffect, so the item reader and writer are covered below their
    // first level too.
    const std::string items =
        "<Items><LineMover><General TravelType=\"1\" Speed=\"40\"/><BegPoint x=\"0\" y=\"0\" z=\"0\"/>"
        "<EndPoint x=\"100\" y=\"0\" z=\"0\"/></LineMover><Rotation Speed=\"3\" TotalAngle=\"90\"/>"
        "<LinePathEffect><ParticleEffect Force=\"2\" Count=\"5\" Bloom=\"0\"/></LinePathEffect></Items>";
    // Some numbers tie elements together and must be changed in pairs: MoveTrigger Id 4 with the
    // launch pole's TriggerIdA, and Battle Id 0 with the BattleId of the Snail and the BattleGate.
    // Another Battle has no id at all, and the Tiger carries -1. Elements nested in a pod, gate or
    // battle become objects of their own and add to the totals in the last test.
    return MinimalLevel(
        "Rich",
        "<MoveTrigger Id=\"4\">" + Blocks(9) + "</MoveTrigger>\n"
        "<Land>" + Blocks(10, "<Collection/>") +
            "<General TravelType=\"0\" Speed=\"0\" Separation=\"12\"/><Vertex x=\"0\" y=\"0\" z=\"0\"/>"
            "<Vertex x=\"100\" y=\"0\" z=\"0\"/><Vertex x=\"100\" y=\"100\" z=\"0\"/><Vertex x=\"0\" y=\"100\" z=\"0\"/>"
            "<WorldBlendZone ClockWise=\"1\"><BegPoint x=\"1\" y=\"2\" z=\"3\"/></WorldBlendZone></Land>\n"
        "<LaunchPole Force=\"700\" OnTrigger=\"1\" TriggerCount=\"1\" TriggerIdA=\"4\">" + Blocks(20, items) +
            "</LaunchPole>\n"
        "<SwingerPole MaxTongueLength=\"300\">" + Blocks(30) + "</SwingerPole>\n"
        "<RotatorPole Radius=\"80\">" + Blocks(40) + "</RotatorPole>\n"
        "<Camera Type=\"5\" Radius=\"40\">" + Blocks(50) +
            "<Parameters CameraType=\"3\" Zoom=\"2\"/><Parameters CameraType=\"4\" Zoom=\"3\"/></Camera>\n"
        "<DeathTrigger DeathTriggerType=\"33\">" + Blocks(60) + "</DeathTrigger>\n"
        "<Zepapod Type=\"3\" LevelPod=\"1\" NextLevel=\"Cave\">" + Blocks(70) +
            "<Camera Type=\"1\" Radius=\"5\">" + Blocks(71) + "<Parameters CameraType=\"1\"/></Camera>"
            "<Record Name=\"Intro\"/></Zepapod>\n"
        "<ZepaBall ZepaType=\"1\" Sound=\"Pling\">" + Blocks(80) + "</ZepaBall>\n"
        "<BoosterRing>" + Blocks(90) + "</BoosterRing>\n"
        "<ArtProp Type=\"4\">" + Blocks(100) + "</ArtProp>\n"
        "<Hornet>" + Blocks(110) + "</Hornet>\n"
        "<Snail BattleId=\"0\" ClockWisePath=\"0\">" + Blocks(120) +
            "<PathStart x=\"1\" y=\"2\" z=\"3\"/><PathEnd x=\"4\" y=\"5\" z=\"6\"/></Snail>\n"
        "<Tiger BattleId=\"-1\">" + Blocks(130) + "<PathEnd x=\"4\" y=\"5\" z=\"6\" w=\"0\"/></Tiger>\n"
        "<Edge>" + Blocks(140) + "</Edge>\n"
        "<Trampoline>" + Blocks(150) + "</Trampoline>\n"
        "<DeathBall BehaviorType=\"2\">" + Blocks(160) + "</DeathBall>\n"
        "<CircleCollection Radius=\"70\">" + Blocks(170, "<Collection/>") +
            "<General TravelType=\"5\" Speed=\"1\" Separation=\"3\"/></CircleCollection>\n"
        "<LineCollection>" + Blocks(180, "<Collection/>") +
            "<General/><BegPoint x=\"0\" y=\"0\" z=\"0\"/><EndPoint x=\"50\" y=\"0\" z=\"0\"/></LineCollection>\n"
        "<ArtPropBasis>" + Blocks(190, "<Basis Name=\"Rocks\"/>") + "</ArtPropBasis>\n"
        "<LandBasis>" + Blocks(195, "<Basis Name=\"Hills\"/>") + "</LandBasis>\n"
        "<Wall TileCount=\"4\">" + Blocks(200) + "</Wall>\n"
        "<Gate TileCount=\"2\">" + Blocks(210) + "</Gate>\n"
        "<BattleGate TileCount=\"3\" BattleId=\"0\">" + Blocks(220) + "</BattleGate>\n"
        "<DirectiveTrigger DirectiveType=\"2\">" + Blocks(230) + "</DirectiveTrigger>\n"
        "<SwitchGate TileCount=\"1\">" + Blocks(240) + "<Switch ResetTime=\"9\">" + Blocks(241) + "</Switch>"
            "<Switch ResetTime=\"8\" IsInAir=\"1\">" + Blocks(242) + "</Switch></SwitchGate>\n"
        "<Switch ResetTime=\"7\">" + Blocks(250) + "</Switch>\n"
        "<Light Type=\"0\" Radius=\"400\">" + Blocks(260) + "</Light>\n"
        "<Battle>" + Blocks(270) + "<Hornet>" + Blocks(271) + "</Hornet></Battle>\n"
        "<Battle Id=\"0\">" + Blocks(280) + "<Hornet>" + Blocks(281) + "</Hornet></Battle>\n"
        "<CreateBattle Id=\"9\"><Battle Id=\"5\">" + Blocks(290) + "</Battle></CreateBattle>\n"
        "<MoveSwitch Id=\"7\">" + Blocks(300) + "</MoveSwitch>\n");
}

TEST_F(LevelFile, LoadSaveLoadSaveIsByteIdentical) {
    WriteLevel("Rich", RichLevel());
    // The hand-written text is never compared, because it leaves out attributes that the writer
    // adds, such as the MoveTrigger's TriggerCount. The first save sets the text that the later
    // ones must repeat.
    LevelState* first = Load("Rich");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Save(*first));
    const std::string once = LevelText("Rich");

    Restart();
    LevelState* second = Load("Rich");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Save(*second));
    const std::string twice = LevelText("Rich");
    // The comparison is made inside EXPECT_TRUE so that a failure prints just the first difference
    // and not two whole documents.
    EXPECT_TRUE(once == twice) << FirstDifference(once, twice);

    Restart();
    // When the first two texts differ, this third pass tells a text that settles after one more
    // save from one that changes with each save.
    ASSERT_TRUE(Save(*Load("Rich")));
    const std::string thrice = LevelText("Rich");
    EXPECT_TRUE(thrice == twice) << FirstDifference(twice, thrice);
    // Written from scratch: no declaration, no byte-order mark.
    EXPECT_EQ(twice.rfind("<Rich>", 0), 0u);
}

TEST_F(LevelFile, ARoundTripKeepsEveryObjectThatIsNeitherDisabledNorMounted) {
    WriteLevel("Rich", RichLevel());
    // The counts are taken after a save and a second read, so an object dropped or doubled by
    // either the writer or the reader shows up.
    ASSERT_TRUE(Save(*Load("Rich")));
    Restart();
    ASSERT_NE(Load("Rich"), nullptr);
    for (int32_t type : {ObjectType::Land, ObjectType::LaunchPole, ObjectType::SwingerPole, ObjectType::RotatorPole,
                         ObjectType::DeathTrigger, ObjectType::ZepaBall, ObjectType::BoosterRing, ObjectType::ArtProp,
                         ObjectType::Snail, ObjectType::Tiger, ObjectType::Edge, ObjectType::Trampoline,
                         ObjectType::DeathBall, ObjectType::CircleCollection, ObjectType::LineCollection,
                         ObjectType::ArtPropBasis, ObjectType::LandBasis, ObjectType::Wall, ObjectType::Gate, ObjectType::BattleGate,
                         ObjectType::DirectiveTrigger, ObjectType::SwitchGate, ObjectType::MoveTrigger,
                         ObjectType::CreateBattle, ObjectType::MoveSwitch}) {
        // The false leaves disabled objects out. A size of one rules out both a lost object and
        // one written twice, and the type is printed because the loop would otherwise hide which
        // kind failed.
        EXPECT_EQ(OfType(type, false).size(), 1u) << "type " << type;
    }
    // Three switches: two in the gate, one on its own; a hornet of the level
    // and one in each battle; the point light among the objects and the
    // directional level light.
    EXPECT_EQ(OfType(ObjectType::Switch).size(), 3u);
    EXPECT_EQ(OfType(ObjectType::Hornet).size(), 3u);
    // RichLevel has three Battle elements, but the one inside CreateBattle is that event's own
    // body and makes no Battle object.
    EXPECT_EQ(OfType(ObjectType::Battle).size(), 2u);
    EXPECT_EQ(OfType(ObjectType::Light).size(), 2u);
    // The globals' pods, the level pod and the cameras: the level's own, and
    // the pods' disabled ones (the level pod's written inside it, its splash
    // camera and the globals' pods' cameras made by the pods).
    EXPECT_EQ(OfType(ObjectType::ZepaPod).size(), 3u);
    // Five is the level's own camera, the one written in the level pod, that pod's splash camera
    // and one for each of the two globals' pods. Without the disabled ones, only the first is
    // left.
    EXPECT_EQ(OfType(ObjectType::CameraTrigger).size(), 5u);
    EXPECT_EQ(OfType(ObjectType::CameraTrigger, false).size(), 1u);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdio>

#include "data/LevelTestSupport.h"
#include "engine/ConsoleCapture.h"
#include "objects/LineCollection.h"
#include "world/BattleGate.h"
#include "world/Light.h"
#include "world/ZepaBall.h"

// Bad level files: each gets a console line and a level that goes on, never
// a crash, a loop or a file that cannot be read back.

namespace {

class LevelFaults : public LevelFixture {
protected:
    // Runs the read with the console captured.
    LevelState* LoadQuietly(const std::string& name, std::string& console) {
        ::testing::internal::CaptureStdout();
        LevelState* level = Load(name);
        std::fflush(stdout);
        console = ::testing::internal::GetCapturedStdout();
        return level;
    }
};

TEST_F(LevelFaults, AFileThatDoesNotParseIsRefusedAndBuildsNothing) {
    WriteLevel("Broken", "<Broken><Globals></Broken>");
    std::string console;
    EXPECT_EQ(LoadQuietly("Broken", console), nullptr);
    EXPECT_NE(console.find("Broken.xml"), std::string::npos) << console;
    EXPECT_NE(console.find("line"), std::string::npos);
    EXPECT_EQ(engine->GetObjectManager().Count(), 0);

    EXPECT_EQ(LoadQuietly("Nowhere", console), nullptr);
    EXPECT_NE(console.find("missing"), std::string::npos);
    // A name that would leave the level folder is refused.
    EXPECT_EQ(LoadQuietly("../Data/Sounds", console), nullptr);
}

TEST_F(LevelFaults, TheConsoleSinkReceivesTheLineOfABadLevelFile) {
    WriteLevel("Skipped", MinimalLevel("Skipped", "<DeathTrigger DeathTriggerType=\"1\">" + Blocks() + "</DeathTrigger>"));
    std::vector<std::string> lines;
    {
        ScopedConsoleCapture capture;
        ASSERT_NE(Load("Skipped"), nullptr);
        lines = capture.Lines();
    }
    // One line for the one fault, naming the file first.
    int faultLines = 0;
    for (const std::string& line : lines) {
        if (line.find("DeathTrigger") == std::string::npos) continue;
        ++faultLines;
        EXPECT_NE(line.find("Skipped.xml: a \"DeathTrigger\" with the type 1 was skipped"), std::string::npos) << line;
    }
    EXPECT_EQ(faultLines, 1) << ::testing::PrintToString(lines);
}

TEST_F(LevelFaults, MissingElementsAreSkippedWithAConsoleLine) {
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } rows[] = {
        {"no Globals", "<L><Objects/></L>", "\"Globals\""},
        {"no Light", "<L><Globals><Zepapod><Object/><Model/><RigidBody/></Zepapod></Globals></L>", "\"Light\""},
        {"no Zepapod", "<L><Globals><Light><Object/><Model/><RigidBody/></Light></Globals></L>", "\"Zepapod\""},
        {"no second pod", "<L><Globals><Zepapod><Object/><Model/><RigidBody/></Zepapod></Globals></L>",
         "second Zepapod"},
        {"no Object", MinimalLevel("L", "<ArtProp><Model/><RigidBody/></ArtProp>"), "\"Object\""},
        {"no Model", MinimalLevel("L", "<ArtProp><Object/><RigidBody/></ArtProp>"), "\"Model\""},
        {"no RigidBody", MinimalLevel("L", "<ArtProp><Object/><Model/></ArtProp>"), "\"RigidBody\""},
        {"no General", MinimalLevel("L", "<Land>" + Blocks() + "</Land>"), "\"General\""},
        {"no Basis", MinimalLevel("L", "<ArtPropBasis>" + Blocks() + "</ArtPropBasis>"), "\"Basis\""},
        {"no Portal", MinimalLevel("L", "<PortalTunnel>" + Blocks() + "</PortalTunnel>"), "\"Portal\""},
        {"no PolygonShape",
         MinimalLevel("L", "<ArtProp>" + Blocks(0, "<Items><PolygonMover><General/></PolygonMover></Items>") +
                               "</ArtProp>"),
         "\"PolygonShape\""},
        {"an element of no kind", MinimalLevel("L", "<ZepaBal>" + Blocks() + "</ZepaBal><ZepaBal/>"),
         "2 \"ZepaBal\" element(s) in \"Objects\" name no object kind"},
        {"no ParticleEffect",
         MinimalLevel("L", "<ArtProp>" + Blocks(0, "<Items><SplashEffect/></Items>") + "</ArtProp>"),
         "\"ParticleEffect\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        WriteLevel("L", row.text);
        std::string console;
        EXPECT_NE(LoadQuietly("L", console), nullptr);
        EXPECT_NE(console.find(row.line), std::string::npos) << console;
    }
}

TEST_F(LevelFaults, BadCountsKindsAndSpacingsAreHeldToWhatMakesSense) {
    WriteLevel("Counts",
               MinimalLevel("Counts",
                            "<ArtProp TriggerCount=\"2000000000\" TriggerIdA=\"5\">" + Blocks() + "</ArtProp>"
                            "<ZepaBall ZepaType=\"-1\">" + Blocks() + "</ZepaBall>"
                            "<ZepaBall ZepaType=\"7\">" + Blocks() + "</ZepaBall>"
                            "<LineCollection>" + Blocks(0, "<Collection/>") +
                                "<General Separation=\"-40\"/><BegPoint x=\"0\" y=\"0\" z=\"0\"/>"
                                "<EndPoint x=\"100\" y=\"0\" z=\"0\"/></LineCollection>"
                            "<DeathTrigger DeathTriggerType=\"1\">" + Blocks() + "</DeathTrigger>"));
    std::string console;
    ASSERT_NE(LoadQuietly("Counts", console), nullptr);
    auto* prop = First<Interactable>(ObjectType::ArtProp);
    ASSERT_NE(prop, nullptr);
    // Read by the attributes the element has, not by its count; the one id
    // there names no event of the level, and is not kept to name another
    // once a save numbers the events anew.
    EXPECT_TRUE(prop->m_pendingTriggerIds.empty());
    EXPECT_TRUE(prop->GetTriggers().empty());
    for (Object* ball : OfType(ObjectType::ZepaBall)) EXPECT_EQ(static_cast<ZepaBall*>(ball)->m_ballKind, 0);
    auto* line = First<LineCollection>(ObjectType::LineCollection);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_separation, 0.0f);
    // A death trigger naming another kind's type id is skipped.
    EXPECT_NE(console.find("type 1 was skipped"), std::string::npos) << console;
}

// A particle texture the register does not hold (its image gone from the
// particles folder) draws the default texture with one console line, and a
// save writes the name the file held instead of dropping it.
TEST_F(LevelFaults, AParticleTextureThatIsNotThereKeepsItsNameThroughASave) {
    WriteLevel("L", MinimalLevel("L", "<ArtProp>" +
                                          Blocks(0, "<Items><SplashEffect><ParticleEffect Texture=\"Gone\" Force=\"2\"/>"
                                                    "</SplashEffect></Items>") +
                                          "</ArtProp><ArtProp>" +
                                          Blocks(5, "<Items><SplashEffect><ParticleEffect Texture=\"Gone\" Force=\"3\"/>"
                                                    "</SplashEffect></Items>") +
                                          "</ArtProp>"));
    std::string console;
    LevelState* level = LoadQuietly("L", console);
    ASSERT_NE(level, nullptr);
    const std::string line = "No particle texture named \"Gone\"";
    ASSERT_NE(console.find(line), std::string::npos) << console;
    EXPECT_EQ(console.find(line), console.rfind(line)) << "one line for the name:\n" << console;
    ASSERT_TRUE(Save(*level));
    const std::string written = LevelText("L");
    const std::size_t first = written.find("<ParticleEffect Texture=\"Gone\"");
    ASSERT_NE(first, std::string::npos) << written;
    EXPECT_NE(written.find("<ParticleEffect Texture=\"Gone\"", first + 1), std::string::npos) << written;
}

TEST_F(LevelFaults, ABattleGateWithoutABattleStoresNoBattle) {
    LevelState& level = NewLevel("Gate");
    CreateAs<BattleGate>(ObjectType::BattleGate);
    ASSERT_TRUE(Save(level));
    EXPECT_NE(LevelText("Gate").find("BattleId=\"-1\""), std::string::npos);
}

TEST_F(LevelFaults, TheWriterNeverLeavesOutWhatTheReaderNeeds) {
    // A record with no light and no pods at all.
    levels.push_back(std::make_unique<LevelState>("Bare"));
    LevelState& bare = *levels.back();
    std::string console;
    ::testing::internal::CaptureStdout();
    const bool saved = Save(bare);
    std::fflush(stdout);
    console = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(saved);
    EXPECT_NE(console.find("no entry pod"), std::string::npos) << console;
    ASSERT_NE(bare.m_entryPod, nullptr);
    ASSERT_NE(bare.m_exitPod, nullptr);
    ASSERT_NE(bare.m_light, nullptr);

    Restart();
    LevelState* back = Load("Bare");
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->m_light, nullptr);
    ASSERT_NE(back->m_entryPod, nullptr);
    ASSERT_NE(back->m_exitPod, nullptr);
    EXPECT_TRUE(back->m_entryPod->m_startedHere);
    EXPECT_EQ(back->m_exitPod->m_nextLevel, "Overworld");
    // A level name that is no element name is refused before anything is written.
    levels.push_back(std::make_unique<LevelState>("2 Bad"));
    EXPECT_FALSE(Save(*levels.back()));
    EXPECT_FALSE(scratch.Exists("Assets/Levels/2 Bad.xml"));
}

TEST_F(LevelFaults, APodsSecondCameraIsACameraOnly) {
    WriteLevel("Pod", MinimalLevel("Pod", "<Zepapod>" + Blocks() + "<Camera Type=\"1\">" + Blocks() +
                                              "</Camera><Record Name=\"Walk\"/></Zepapod>"));
    ASSERT_NE(Load("Pod"), nullptr);
    // The pod's camera, and the one each of the globals' pods makes itself.
    EXPECT_EQ(OfType(ObjectType::CameraTrigger).size(), 3u);
    std::vector<Object*> pods = OfType(ObjectType::ZepaPod);
    ASSERT_EQ(pods.size(), 3u);
    auto* pod = static_cast<ZepaPod*>(pods[2]);
    EXPECT_NE(pod->m_cameraTrigger, nullptr);
    EXPECT_EQ(pod->m_levelSplashCamera, nullptr);
    EXPECT_TRUE(pod->m_cameraTrigger->m_disabled);
    ASSERT_EQ(pod->m_records.size(), 1u);
    EXPECT_EQ(pod->m_records[0], "Walk");
}

TEST_F(LevelFaults, AReturnLevelStartsAtTheReturnPod) {
    WriteLevel("Overworld", MinimalLevel("Overworld", ""));
    // Entering a challenge level: the flag is set, the file's pod starts.
    challengeMode = 1;
    LevelState* entered = Load("Overworld");
    ASSERT_NE(entered, nullptr);
    EXPECT_TRUE(entered->m_entryPod->m_startedHere);

    // Coming back with challenge mode still on: the return pod starts and
    // the file's entry pod has its door shut.
    Restart();
    challengeMode = 1;
    auto* pod = CreateAs<ZepaPod>(ObjectType::ZepaPod);
    returnPod = pod;
    serializer().LoadLevel(*std::make_unique<LevelState>("Overworld"));  // sets the pending flag
    LevelState* back = Load("Overworld");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(pod->m_startedHere);
    EXPECT_FALSE(pod->m_entryPod);
    EXPECT_TRUE(back->m_entryPod->m_done) << "a shut pod is done and cannot be entered";
    EXPECT_TRUE(back->m_entryPod->m_entryPod);
}

TEST_F(LevelFaults, InTheEditorTheFreeCameraTakesOver) {
    WriteLevel("Edit", MinimalLevel("Edit", ""));
    editorMode = 1;
    int32_t cameraType = 0;
    handler = [&cameraType](Message& m) {
        if (m.id == MsgSwitchCamera) cameraType = As<MsgSwitchCamera>(m).cameraType;
    };
    ASSERT_NE(Load("Edit"), nullptr);
    EXPECT_EQ(cameraType, 9);
    EXPECT_NE(std::find(seen.begin(), seen.end(), MsgEditorSaveActiveCamera), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), MsgFindReturnPod), seen.end());
}

}  // namespace

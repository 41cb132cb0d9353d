/*
 * Checks how levels are found, switched, restarted and created, by recording the order of the
 * messages the manager sends. The fixture writes three small level files to a scratch folder and
 * leaves the manager alone on the bus with a spy that answers its queries. A request only marks
 * the next level; the switch happens in the following `Update`, which `Step` runs and reports.
 * Level ids are positions in the manager's list, so after a scan of the fixture's files Forest is
 * 0, Menu is 1 and Swamp is 2, and `Id` needs that scan to have happened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "data/DataTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/SoundEntry.h"
#include "logic/GameStateManager.h"
#include "world/ZepaPod.h"

namespace {

// Stands in for every other system: the GameStateManager is the bus's only
// other listener, so the spy sees exactly what it sends and answers the
// queries it makes.
struct WorldSpy {
    // Holds the id of each message the spy hears, including the requests that the tests broadcast
    // themselves.
    std::vector<int32_t> sent;
    std::vector<std::string> soundNames;
    std::vector<LevelState*> readLevels;
    std::vector<int32_t> loadedLevels;
    std::string startLevel;
    SoundEntry music;
    ZepaPod* checkpoint = nullptr;
    // Only records what the manager asked for. It is kept apart from `checkpoint`, so setting a
    // checkpoint doesn't change the spy's later answers.
    Object* setCheckpoint = nullptr;
    Character* character = nullptr;
    uint8_t challengeMode = 0;
    int32_t previousLevel = -1;
    // The level whose reading is reported as failed; with null, reading a real level succeeds.
    LevelState* failRead = nullptr;
    std::vector<Object*> objects;
    MessageBus* bus = nullptr;

    // The bus passes back the pointer given to `Subscribe` untyped, so that pointer must be a
    // `WorldSpy`.
    static void Callback(void* self, Message& m) { static_cast<WorldSpy*>(self)->Hear(m); }

    void Hear(Message& m) {
        // Recorded before it is answered, so a message broadcast from within an answer comes after
        // the one that caused it.
        sent.push_back(m.id);
        switch (m.id) {
            case MsgReadStartLevel:
                // The start level is not returned in a reply field: the answer is a second
                // broadcast, nested in the first, that requests the level by name. An empty name
                // means no request is made.
                if (!startLevel.empty()) {
                    auto go = MakeMessage<MsgGoToLevelNamed>();
                    go.name = startLevel.c_str();
                    bus->Broadcast(go);
                }
                break;
            case MsgReadLevel:
                readLevels.push_back(As<MsgReadLevel>(m).level);
                if (As<MsgReadLevel>(m).level == failRead) As<MsgReadLevel>(m).failed = 1;
                break;
            case MsgGetSound:
                soundNames.emplace_back(As<MsgGetSound>(m).name);
                // The same entry is returned for any name, so tests tell sounds apart by
                // `soundNames`, not by the pointer.
                As<MsgGetSound>(m).sound = &music;
                break;
            case MsgGetAllObjects:
                // The reply points into the vector's own storage, so `objects` must not be changed
                // while the receiver is still reading it.
                As<MsgGetAllObjects>(m).objects = objects.data();
                As<MsgGetAllObjects>(m).count = static_cast<int32_t>(objects.size());
                break;
            case MsgGetCheckpoint:
                As<MsgGetCheckpoint>(m).object = checkpoint;
                break;
            case MsgSetCheckpoint:
                setCheckpoint = As<MsgSetCheckpoint>(m).object;
                break;
            case MsgGetCharacter:
                As<MsgGetCharacter>(m).character = character;
                break;
            case MsgIsChallengeMode:
                As<MsgIsChallengeMode>(m).value = challengeMode;
                break;
            case MsgGetPreviousLevel:
                As<MsgGetPreviousLevel>(m).value = previousLevel;
                break;
            case MsgLoadLevel:
                loadedLevels.push_back(As<MsgLoadLevel>(m).level);
                break;
            default:
                break;
        }
    }

    // The switch messages among what was sent, in order.
    std::vector<int32_t> Switch() const {
        // `MsgGetSound` is included so that the expected sequences also show when music is
        // requested. Other queries, such as those for the checkpoint or challenge mode, are left
        // out.
        static const int32_t kSwitch[] = {MsgResetLevel, MsgClearLevel,     MsgReadLevel,          MsgEnterMainMenu,
                                          MsgLevelReady, MsgLevelChanged,   MsgResumeFromCheckpoint,
                                          MsgLevelStarted, MsgQuit,         MsgGetSound};
        std::vector<int32_t> out;
        for (int32_t id : sent) {
            // Repeated ids are kept, which lets a test expect two sound queries in a row.
            if (std::find(std::begin(kSwitch), std::end(kSwitch), id) != std::end(kSwitch)) out.push_back(id);
        }
        return out;
    }
};

class GameStateManagerTest : public ::testing::Test {
public:
    // Prepares the files and the bus but doesn't scan, so a test has to call `ScanLevels` or
    // `Init` before it uses level names.
    GameStateManagerTest() {
        std::filesystem::create_directories(scratch.Path("Assets/Levels"));
        for (const char* level : {"Forest", "Menu", "Swamp"}) {
            scratch.Write(std::string("Assets/Levels/") + level + ".xml", std::string("<") + level + "/>");
        }
        scratch.Write("Assets/Levels/LevelTemplate.txt", "<Globals/>\n<Objects/>\n");
        gsm().SetRootFolder(scratch.Path());
        // Nothing but the manager and the spy stays on the bus.
        std::vector<void*> others;
        // The listeners are collected first and removed in a second loop, because unsubscribing
        // while walking the list would change it underfoot.
        for (const MessageListener& entry : engine.Bus().Listeners()) {
            // Listeners are stored as untyped pointers, so the manager is cast to its `System`
            // base to compare the same address that was registered.
            if (entry.listener != static_cast<System*>(&gsm())) others.push_back(entry.listener);
        }
        for (void* listener : others) engine.Bus().Unsubscribe(listener);
        spy.bus = &engine.Bus();
        engine.Bus().Subscribe(&spy, &WorldSpy::Callback);
    }

    GameStateManager& gsm() { return engine.GetGameStateManager(); }
    // Dereferences the lookup directly, so the name must belong to a scanned level.
    int32_t Id(const char* name) { return gsm().FindLevel(name)->GetIndex(); }
    void Go(const char* name) {
        auto go = MakeMessage<MsgGoToLevelNamed>();
        go.name = name;
        engine.Bus().Broadcast(go);
    }
    void GoTo(int32_t id) {
        auto go = MakeMessage<MsgGoToLevel>();
        go.value = id;
        engine.Bus().Broadcast(go);
    }
    // For messages that carry nothing but their id.
    void Send(MessageId id) {
        Msg<msg::None> m(id);
        engine.Bus().Broadcast(m);
    }
    // One update with a clean record of what it sent.
    std::vector<int32_t> Step() {
        // Clearing first keeps requests made before the step out of its result. What the update
        // sent stays in `spy.sent` for later checks.
        spy.sent.clear();
        gsm().Update(0.016f);
        return spy.Switch();
    }

    // Declared before the engine, so the scratch folder outlives the engine that has it as its
    // root.
    ScratchTree scratch;
    GameEngine engine;
    WorldSpy spy;
};

TEST_F(GameStateManagerTest, ScanNamesLevelsByFileUpToTheFirstDotAndSkipsTheRest) {
    // A name is cut at the first dot, so `Level.backup.xml` becomes Level and `Forest.xml.tmp123`
    // merges with Forest. Entries that begin with a dot are skipped, as is the template file,
    // while a plain folder such as Caves counts as a level.
    std::filesystem::create_directories(scratch.Path("Assets/Levels/.svn"));
    std::filesystem::create_directories(scratch.Path("Assets/Levels/Caves"));
    scratch.Write("Assets/Levels/Level.backup.xml", "<Level/>");
    scratch.Write("Assets/Levels/Forest.xml.tmp123", "");
    scratch.Write("Assets/Levels/.hidden", "");
    gsm().ScanLevels();
    std::vector<std::string> names;
    for (const LevelState* state : gsm().States()) {
        names.push_back(state->GetName());
        // The index must equal the position in the list, since ids are used to address levels.
        EXPECT_EQ(state->GetIndex(), static_cast<int32_t>(names.size()) - 1);
        EXPECT_EQ(state->GetMusic(), "Default");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Caves", "Forest", "Level", "Menu", "Swamp"}));
    // Lookup is case-sensitive.
    EXPECT_EQ(gsm().FindLevel("forest"), nullptr);
}

TEST_F(GameStateManagerTest, StartLevelIsLoadedByTheFirstUpdateInTheDocumentedOrder) {
    spy.startLevel = "Swamp";
    // There is no separate scan here: `Init` has to know the levels before it asks for the start
    // level, or the name the spy sends would be refused.
    gsm().Init();
    EXPECT_NE(std::find(spy.sent.begin(), spy.sent.end(), MsgReadStartLevel), spy.sent.end());

    // The request has been accepted, but nothing is current until the first update performs the
    // switch.
    auto id = MakeMessage<MsgGetCurrentLevelId>();
    engine.Bus().Broadcast(id);
    EXPECT_EQ(id.value, LevelStateId::NoLevel);
    auto current = MakeMessage<MsgGetCurrentLevel>();
    engine.Bus().Broadcast(current);
    EXPECT_EQ(current.level, nullptr);

    // The music is fetched after the level is read and before it is announced as ready.
    EXPECT_EQ(Step(), (std::vector<int32_t>{MsgResetLevel, MsgClearLevel, MsgReadLevel, MsgGetSound, MsgLevelReady,
                                            MsgLevelChanged, MsgResumeFromCheckpoint, MsgLevelStarted}));
    ASSERT_EQ(spy.readLevels.size(), 1u);
    EXPECT_EQ(spy.readLevels[0], gsm().FindLevel("Swamp"));
    EXPECT_EQ(spy.soundNames, (std::vector<std::string>{"Default"}));
    // The manager sets the loop flag on the entry that the sound query handed it.
    EXPECT_TRUE(spy.music.m_loop);
    EXPECT_EQ(gsm().CurrentLevel(), Id("Swamp"));
    engine.Bus().Broadcast(current);
    EXPECT_EQ(current.level, gsm().FindLevel("Swamp"));

    // Nothing more happens until another level is asked for.
    EXPECT_TRUE(Step().empty());
}

TEST_F(GameStateManagerTest, RefusedRequestsLeaveTheNextLevelAlone) {
    gsm().ScanLevels();
    // An accepted request comes first, so a refused one that still changed the next level, or
    // cleared it, would be noticed.
    Go("Forest");
    const struct {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and receive the
        // fixture as an argument.
        void (*ask)(GameStateManagerTest&);
    } cases[] = {
        {"an unknown name", [](GameStateManagerTest& t) { t.Go("Nowhere"); }},
        {"a name differing in case", [](GameStateManagerTest& t) { t.Go("swamp"); }},
        {"an id past the list", [](GameStateManagerTest& t) { t.GoTo(3); }},
        {"a negative id", [](GameStateManagerTest& t) { t.GoTo(-1); }},
        {"no level as a target", [](GameStateManagerTest& t) { t.GoTo(LevelStateId::NoLevel); }},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        c.ask(*this);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gsm().NextLevel(), Id("Forest")) << c.what;
        // A refusal has to be reported on standard output as well as leave the state alone.
        EXPECT_NE(out.find("stays in its current level"), std::string::npos) << c.what << ": " << out;
    }
}

TEST_F(GameStateManagerTest, LevelFileThatDoesNotParseKeepsTheCurrentLevel) {
    gsm().ScanLevels();
    Go("Forest");
    Step();
    // Both levels were known from the scan, so the requests are accepted; the broken tags and the
    // deleted file only come to light when the update opens the files.
    scratch.Write("Assets/Levels/Swamp.xml", "<Swamp><Globals></Swamp>");
    std::filesystem::remove(scratch.Path("Assets/Levels/Menu.xml"));
    for (const char* broken : {"Swamp", "Menu"}) {
        Go(broken);
        testing::internal::CaptureStdout();
        const std::vector<int32_t> sent = Step();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(sent.empty()) << broken;  // no reset, no clear: the level keeps running
        EXPECT_EQ(gsm().CurrentLevel(), Id("Forest"));
        // The failed target is dropped too. If it stayed as the next level, each later update
        // would try it again.
        EXPECT_EQ(gsm().NextLevel(), Id("Forest"));
        EXPECT_NE(out.find(std::string(broken) + ".xml"), std::string::npos) << out;
    }
}

TEST_F(GameStateManagerTest, LevelTheReaderCannotBuildIsNotAnnouncedAndTheLastLevelComesBack) {
    gsm().ScanLevels();
    Go("Forest");
    Step();
    // Unlike a file that doesn't parse, this failure is reported by the reader, after the old
    // level has already been reset and cleared.
    spy.failRead = gsm().FindLevel("Swamp");
    Go("Swamp");
    testing::internal::CaptureStdout();
    // The sequence stops at the read: no ready, changed or started message may follow for a level
    // that wasn't built.
    EXPECT_EQ(Step(), (std::vector<int32_t>{MsgResetLevel, MsgClearLevel, MsgReadLevel}));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gsm().NextLevel(), Id("Forest"));
    // Forest's objects were cleared by the failed attempt, so returning to it means a full read,
    // not just a change of the current id.
    Step();
    EXPECT_EQ(gsm().CurrentLevel(), Id("Forest"));
    EXPECT_EQ(spy.readLevels.back(), gsm().FindLevel("Forest"));
}

TEST_F(GameStateManagerTest, PodLeadingToNoLevelIsNamedWhenItsLevelIsRead) {
    gsm().ScanLevels();
    ZepaPod good(engine), bad(engine), none(engine);
    good.m_nextLevel = "Swamp";
    bad.m_nextLevel = "Overworld";
    // One pod leads to a known level, one to an unknown level, and the third keeps its default
    // target.
    spy.objects = {&good, &bad, &none};
    Go("Forest");
    testing::internal::CaptureStdout();
    Step();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"Overworld\", which is no level"), std::string::npos) << out;
    // The good target must not appear in the output at all, so valid pods cause no message.
    EXPECT_EQ(out.find("Swamp"), std::string::npos) << out;
}

TEST_F(GameStateManagerTest, RestartPutsThePlayerAtThePodWithoutReadingTheLevel) {
    gsm().ScanLevels();
    Go("Forest");
    Step();
    ZepaPod entry(engine);
    // The two pods differ in x, 100 against 900, so the player's position afterwards tells which
    // of them was used.
    entry.m_position = Vector4(100.0f, 20.0f, -200.0f, 0.0f);
    ZepaPod checkpoint(engine);
    checkpoint.m_position = Vector4(900.0f, 40.0f, -200.0f, 0.0f);
    Character player(engine);
    gsm().CurrentState()->m_entryPod = &entry;
    spy.checkpoint = &checkpoint;
    spy.character = &player;

    // A plain restart request (MsgRestartLevel) starts from the entry pod,
    // which it makes the checkpoint; a death (MsgExitLevel) from the checkpoint.
    Send(MsgRestartLevel);
    EXPECT_EQ(spy.setCheckpoint, &entry);
    // The spy doesn't act on `MsgSetCheckpoint`, so the test applies it by hand before the update
    // asks for the checkpoint.
    spy.checkpoint = &entry;
    // The pod shuts the player in first (its door asks for its sound), then
    // the music starts.
    EXPECT_EQ(Step(), (std::vector<int32_t>{MsgResetLevel, MsgGetSound, MsgGetSound, MsgResumeFromCheckpoint,
                                            MsgLevelStarted}));
    EXPECT_EQ(player.m_position.x, 100.0f);

    spy.checkpoint = &checkpoint;
    Send(MsgExitLevel);
    // A restart is stored as a special next-level value, not as the id of the running level. The
    // update turns it back into Forest's id, as the checks below show.
    EXPECT_EQ(gsm().NextLevel(), LevelStateId::RestartLevel);
    // Clear and read are absent from this sequence: a restart resets the objects that already
    // exist.
    EXPECT_EQ(Step(), (std::vector<int32_t>{MsgResetLevel, MsgGetSound, MsgGetSound, MsgResumeFromCheckpoint,
                                            MsgLevelStarted}));
    EXPECT_EQ(player.m_position.x, 900.0f);
    EXPECT_EQ(player.m_position.y, 40.0f);
    EXPECT_EQ(gsm().CurrentLevel(), Id("Forest"));
    EXPECT_EQ(gsm().NextLevel(), Id("Forest"));
    // The single read is the one from the first step; neither restart added another.
    EXPECT_EQ(spy.readLevels.size(), 1u);
}

TEST_F(GameStateManagerTest, RestartBeforeAnyLevelDoesNothing) {
    gsm().ScanLevels();
    Send(MsgRestartLevel);
    // With no current level there is nothing to restart, and the request must not linger as a
    // pending switch.
    EXPECT_TRUE(Step().empty());
    EXPECT_EQ(gsm().CurrentLevel(), LevelStateId::NoLevel);
    EXPECT_EQ(gsm().NextLevel(), LevelStateId::NoLevel);
}

TEST_F(GameStateManagerTest, ExitInChallengeModeLoadsThePreviousLevel) {
    gsm().ScanLevels();
    Go("Forest");
    Step();
    spy.challengeMode = 1;
    spy.previousLevel = Id("Swamp");
    // In challenge mode the exit goes out as `MsgLoadLevel` with the previous level's id. The spy
    // only records it, so the manager's own next level stays Forest.
    Send(MsgExitLevel);
    EXPECT_EQ(spy.loadedLevels, (std::vector<int32_t>{Id("Swamp")}));
    EXPECT_EQ(gsm().NextLevel(), Id("Forest"));

    // With no level to go back to, the player respawns at the checkpoint.
    spy.loadedLevels.clear();
    spy.previousLevel = LevelStateId::NoLevel;
    Send(MsgExitLevel);
    EXPECT_TRUE(spy.loadedLevels.empty());
    // The respawn is the same pending restart that an exit outside challenge mode requests.
    EXPECT_EQ(gsm().NextLevel(), LevelStateId::RestartLevel);
}

TEST_F(GameStateManagerTest, OnlyTheSecondEntryIntoTheMenuIsReadyAndPlaysMusic) {
    gsm().ScanLevels();
    Go("Menu");
    // The first entry into the menu sends neither `MsgLevelReady` nor a sound query, although the
    // rest of the switch runs as usual.
    EXPECT_EQ(Step(), (std::vector<int32_t>{MsgResetLevel, MsgClearLevel, MsgReadLevel, MsgEnterMainMenu,
                                            MsgLevelChanged, MsgResumeFromCheckpoint, MsgLevelStarted}));
    Go("Forest");
    Step();
    Go("Menu");
    // On the second entry both appear, with the sound query after `MsgLevelReady`; for an ordinary
    // level it comes before.
    EXPECT_EQ(Step(), (std::vector<int32_t>{MsgResetLevel, MsgClearLevel, MsgReadLevel, MsgEnterMainMenu,
                                            MsgLevelReady, MsgGetSound, MsgLevelChanged, MsgResumeFromCheckpoint,
                                            MsgLevelStarted}));
    EXPECT_EQ(gsm().PreviousLevel(), Id("Forest"));
}

TEST_F(GameStateManagerTest, LevelWithoutMusicAsksForNoSound) {
    gsm().ScanLevels();
    // An empty name means silence. The expected sequence is that of a normal switch with only the
    // sound query missing.
    gsm().FindLevel("Swamp")->SetMusic("");
    Go("Swamp");
    EXPECT_EQ(Step(), (std::vector<int32_t>{MsgResetLevel, MsgClearLevel, MsgReadLevel, MsgLevelReady,
                                            MsgLevelChanged, MsgResumeFromCheckpoint, MsgLevelStarted}));
}

TEST_F(GameStateManagerTest, QuitEndsTheGameAndNoSwitchFollows) {
    gsm().ScanLevels();
    Go("Forest");
    Step();
    // Quitting is requested like a level, through a special id, and it resets and clears the
    // running level before `MsgQuit`.
    GoTo(LevelStateId::QuitGame);
    EXPECT_EQ(Step(), (std::vector<int32_t>{MsgResetLevel, MsgClearLevel, MsgQuit}));
    auto id = MakeMessage<MsgGetCurrentLevelId>();
    engine.Bus().Broadcast(id);
    EXPECT_EQ(id.value, LevelStateId::QuitGame);
    // The quit id is now the current level, and a further update must not send `MsgQuit` again.
    EXPECT_TRUE(Step().empty());
}

TEST_F(GameStateManagerTest, SaveLevelWritesOnlyInTheEditor) {
    gsm().ScanLevels();
    Go("Forest");
    Step();
    // Counts in the raw record, because `Switch` filters out `MsgWriteLevel`.
    auto count = [&] { return std::count(spy.sent.begin(), spy.sent.end(), MsgWriteLevel); };
    spy.sent.clear();
    Send(MsgSaveLevel);
    EXPECT_EQ(count(), 0);
    // The same save request is ignored before this flag is set and leads to exactly one write
    // afterwards.
    gsm().SetEditorFlag(true);
    Send(MsgSaveLevel);
    EXPECT_EQ(count(), 1);
}

TEST_F(GameStateManagerTest, LevelMusicQueryIsAnsweredByTheSoundQuery) {
    gsm().ScanLevels();
    Go("Forest");
    Step();
    // The name is changed after the level has loaded, so the answer must use the level's current
    // music and not the name from the switch.
    gsm().CurrentState()->SetMusic("Jungle");
    spy.soundNames.clear();
    auto music = MakeMessage<MsgGetLevelMusic>();
    engine.Bus().Broadcast(music);
    EXPECT_EQ(music.sound, &spy.music);
    EXPECT_EQ(spy.soundNames, (std::vector<std::string>{"Jungle"}));
    // The manager sends a separate sound query while it is answering this one; the original
    // message must come back with its own id and the sound filled in.
    EXPECT_EQ(music.id, MsgGetLevelMusic);
}

TEST_F(GameStateManagerTest, SetLevelStarterMovesTheStarterFlag) {
    gsm().ScanLevels();
    Go("Forest");
    Step();
    ZepaPod first(engine);
    ZepaPod second(engine);
    // The starter is recorded twice, as a flag on the pod and as a pointer in the level state.
    // Both start out agreeing on `first` and have to move together.
    first.m_entryPod = true;
    gsm().CurrentState()->m_entryPod = &first;
    auto starter = MakeMessage<MsgSetLevelStarter>();
    starter.object = &second;
    engine.Bus().Broadcast(starter);
    EXPECT_FALSE(first.m_entryPod);
    EXPECT_TRUE(second.m_entryPod);
    EXPECT_EQ(gsm().CurrentState()->m_entryPod, &second);
}

TEST_F(GameStateManagerTest, CreateLevelWrapsTheTemplateInTheLevelsElement) {
    gsm().ScanLevels();
    auto create = MakeMessage<MsgCreateLevel>();
    create.name = "Desert";
    engine.Bus().Broadcast(create);
    ASSERT_NE(create.level, nullptr);
    EXPECT_EQ(create.level->GetName(), "Desert");
    // A new level is appended: Desert gets 3 although it sorts before Forest, so the ids already
    // handed out stay valid.
    EXPECT_EQ(create.level->GetIndex(), 3);
    // The level's name becomes both the file name and the root element, with the template's text
    // placed unchanged between the tags.
    EXPECT_EQ(scratch.Read("Assets/Levels/Desert.xml"), "<Desert>\n<Globals/>\n<Objects/>\n</Desert>\n");
    auto find = MakeMessage<MsgFindLevel>();
    find.name = "Desert";
    engine.Bus().Broadcast(find);
    EXPECT_EQ(find.level, create.level);
}

TEST_F(GameStateManagerTest, CreateLevelNeverOverwritesOrEscapesTheFolder) {
    gsm().ScanLevels();
    testing::internal::CaptureStdout();
    // Asking for a level that exists returns its existing state and leaves the file as it was.
    EXPECT_EQ(gsm().CreateLevel("Forest"), gsm().FindLevel("Forest"));
    EXPECT_EQ(scratch.Read("Assets/Levels/Forest.xml"), "<Forest/>");
    // The name is used for a path and for an XML element, so separators, an empty name, spaces and
    // a leading digit are refused.
    for (const char* bad : {"../Escape", "a/b", "", "Two Words", "9Lives"}) {
        EXPECT_EQ(gsm().CreateLevel(bad), nullptr) << bad;
    }
    // This file appeared after the scan, so the list doesn't know it yet. Creating the level
    // registers it but must keep the content on disk.
    scratch.Write("Assets/Levels/Late.xml", "<Late/>");
    EXPECT_NE(gsm().CreateLevel("Late"), nullptr);
    EXPECT_EQ(scratch.Read("Assets/Levels/Late.xml"), "<Late/>");
    testing::internal::GetCapturedStdout();
    // Three scanned levels plus Late; the refused names added nothing.
    EXPECT_EQ(gsm().States().size(), 4u);
    // This is where `../Escape` would have landed, one folder above the levels.
    EXPECT_FALSE(scratch.Exists("Assets/Escape.xml"));
}

TEST_F(GameStateManagerTest, CreateLevelWithoutTemplateStillRegistersTheLevel) {
    gsm().ScanLevels();
    // Without a template no level file is written and the message names the template, but the
    // level is still returned and can be found by name.
    std::filesystem::remove(scratch.Path("Assets/Levels/LevelTemplate.txt"));
    testing::internal::CaptureStdout();
    LevelState* level = gsm().CreateLevel("Desert");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(gsm().FindLevel("Desert"), level);
    EXPECT_FALSE(scratch.Exists("Assets/Levels/Desert.xml"));
    EXPECT_NE(out.find("LevelTemplate.txt"), std::string::npos);
}

}  // namespace

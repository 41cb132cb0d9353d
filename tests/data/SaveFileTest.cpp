/*
 * Checks the state a SaveFile holds and its path through Data/SaveFile.xml. The first test works
 * on memory alone; the others run on a fixture that points the engine's serializer at a scratch
 * folder. Writes and reads mostly travel as bus messages: a write takes the engine's own save,
 * while a read fills the SaveFile named in the message, so each test can compare a written save
 * with a separate one. Reading adds to what the target already holds, which is why tests read into
 * fresh saves. The last test needs POSIX processes, as it forks a writer and kills it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "data/DataTestSupport.h"
#include "data/SaveFile.h"

namespace {

TEST(SaveFileState, MedalsAndSkins) {
    GameEngine engine;
    SaveFile& save = engine.GetSaveFile();
    // Duplicates are kept as two entries, and FindMedal answers the first. The address comparison
    // below also shows that it points into the list itself rather than at a copy.
    save.AddMedal("Forest", MedalType::Time);
    save.AddMedal("Forest", MedalType::Time);
    EXPECT_EQ(save.FindMedal("Forest", MedalType::Challenge), nullptr);
    EXPECT_EQ(save.FindMedal("Forest", MedalType::Time), &save.Medals()[0]);
    EXPECT_EQ(save.Medals().size(), 2u);

    save.AddOwnedSkin("RedFrog");
    EXPECT_TRUE(save.OwnsSkin("RedFrog"));
    EXPECT_FALSE(save.OwnsSkin("redfrog"));

    save.SetGlowSkin(2, "FrogGlow");
    EXPECT_EQ(save.GlowSkin(2), "FrogGlow");
    EXPECT_EQ(save.GlowSkin(1), "");
    EXPECT_EQ(save.GlowSkin(3), "");
    EXPECT_EQ(save.DiffuseSkin(2), "");
    // Kinds outside 1 to 3 neither write out of bounds nor answer a skin.
    for (int kind : {0, 4, -1, 1000}) {
        save.SetGlowSkin(kind, "x");
        save.SetDiffuseSkin(kind, "x");
        EXPECT_EQ(save.GlowSkin(kind), "");
    }
    // The listener answers by filling in the message, so the broadcast has to come before saveFile
    // is looked at.
    auto query = MakeMessage<MsgGetSaveFile>();
    engine.Bus().Broadcast(query);
    EXPECT_EQ(query.saveFile, &save);
}

struct SaveFileDocument : SerializerFixture {
    // A SaveFile of its own, apart from the engine's, to read files into.
    SaveFile& Fresh() {
        others.push_back(std::make_unique<SaveFile>(engine));
        return *others.back();
    }
    // Goes through the bus as the game does. There is no result to check: a failed read shows only
    // in save keeping its values.
    void ReadInto(SaveFile& save) {
        auto read = MakeMessage<MsgReadSaveFile>();
        read.saveFile = &save;
        engine.Bus().Broadcast(read);
    }
    // Holds pointers rather than SaveFile values, so a reference handed out by Fresh stays valid
    // when the vector grows. It ends when its entry is popped.
    std::vector<std::unique_ptr<SaveFile>> others;
};

TEST_F(SaveFileDocument, RoundTripKeepsEveryField) {
    SaveFile& save = engine.GetSaveFile();
    save.SetFirstPlay(false);
    save.SetLevelPod("Jungle");
    save.SetDiamonds(7);
    save.AddOwnedSkin("A");
    // The ampersand and angle brackets are markup in XML, so this name survives only if it is
    // escaped on writing and unescaped on reading.
    save.AddOwnedSkin("B & <C>");
    for (int kind = 1; kind <= 3; ++kind) {
        save.SetGlowSkin(kind, "glow" + std::to_string(kind));
        save.SetDiffuseSkin(kind, "diffuse" + std::to_string(kind));
    }
    save.AddMedal("Jungle", MedalType::Perfection);
    save.AddMedal("Overworld", MedalType::LevelComplete);

    auto write = MakeMessage<MsgWriteSaveFile>();
    engine.Bus().Broadcast(write);
    ASSERT_TRUE(scratch.Exists("Data/SaveFile.xml"));
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the text
    // starts with this root tag.
    EXPECT_EQ(scratch.Read("Data/SaveFile.xml").rfind("<SaveFile FirstPlayThrough=\"0\" LevelPod=\"Jungle\" Diamonds=\"7\">", 0), 0u);

    SaveFile& back = Fresh();
    // Cleared first so that the true expected at the end can come only from the read. The file
    // itself says FirstPlayThrough 0.
    back.SetFirstPlay(false);
    ReadInto(back);
    EXPECT_EQ(back.OwnedSkins(), save.OwnedSkins());
    for (int kind = 1; kind <= 3; ++kind) {
        EXPECT_EQ(back.GlowSkin(kind), save.GlowSkin(kind));
        EXPECT_EQ(back.DiffuseSkin(kind), save.DiffuseSkin(kind));
    }
    ASSERT_EQ(back.Medals().size(), 2u);
    EXPECT_EQ(back.Medals()[0].m_level, "Jungle");
    EXPECT_EQ(back.Medals()[0].m_type, MedalType::Perfection);
    EXPECT_EQ(back.Medals()[1].m_type, MedalType::LevelComplete);
    EXPECT_EQ(back.LevelPod(), "Jungle");
    EXPECT_EQ(back.Diamonds(), 7);
    // A save that loads always counts as a play-through.
    EXPECT_TRUE(back.FirstPlay());
}

TEST_F(SaveFileDocument, EmptyListsStillWriteTheirElements) {
    ASSERT_TRUE(serializer().SaveSaveFile(engine.GetSaveFile()));
    const std::string text = scratch.Read("Data/SaveFile.xml");
    EXPECT_NE(text.find("<OwnedSkins />"), std::string::npos) << text;
    EXPECT_NE(text.find("<Medals />"), std::string::npos) << text;
    SaveFile& back = Fresh();
    ReadInto(back);
    EXPECT_TRUE(back.OwnedSkins().empty());
    EXPECT_TRUE(back.Medals().empty());
}

TEST_F(SaveFileDocument, MissingAttributesAndElementsReadAsDocumented) {
    // One file text and the state expected after reading it into a save prepared with 99 diamonds,
    // level pod "start" and a cleared first-play flag.
    struct Case {
        const char* file;
        int diamonds;
        // The marker has to differ from -1, which is the type a medal gets when its Type attribute
        // is absent.
        int medalType;  // of the first medal, or -2 for no medal
        const char* levelPod;
        bool firstPlay;
        size_t ownedSkins;
    };
    const Case cases[] = {
        // No Diamonds: -1; a Medal without Type: -1; FirstPlayThrough 0 still sets the flag.
        {"<SaveFile FirstPlayThrough=\"0\"><OwnedSkins/><CurrentSkins/><Medals><Medal Level=\"L\"/></Medals></SaveFile>",
         -1, -1, "start", true, 0},
        // No CurrentSkins: the owned skins are read, nothing after them.
        {"<SaveFile LevelPod=\"P\" Diamonds=\"3\"><OwnedSkins><Skin Name=\"S\"/></OwnedSkins><Medals><Medal Type=\"1\" Level=\"L\"/></Medals></SaveFile>",
         99, -2, "start", false, 1},
        // Parts a writer always produces may be missing without harm.
        {"<SaveFile Diamonds=\"4\"><CurrentSkins><FrogSkin GlowSkin=\"g\"/></CurrentSkins><OwnedSkins><Skin/></OwnedSkins></SaveFile>",
         4, -2, "start", true, 0},
        // No SaveFile root at all: nothing changes.
        {"<Other Diamonds=\"5\"/>", 99, -2, "start", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        scratch.Write("Data/SaveFile.xml", c.file);
        SaveFile& save = Fresh();
        // These starting values appear in none of the files, so an untouched field can be told
        // from one that was read. In the second case the file has 3 diamonds and level pod "P",
        // yet 99 and "start" remain: the root attributes are not applied when CurrentSkins is
        // absent.
        save.SetDiamonds(99);
        save.SetLevelPod("start");
        save.SetFirstPlay(false);
        // Keeps anything the read prints out of the test output; the text is dropped.
        testing::internal::CaptureStdout();
        ReadInto(save);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(save.Diamonds(), c.diamonds);
        EXPECT_EQ(save.Medals().empty() ? -2 : save.Medals()[0].m_type, c.medalType);
        EXPECT_EQ(save.LevelPod(), c.levelPod);
        EXPECT_EQ(save.FirstPlay(), c.firstPlay);
        EXPECT_EQ(save.OwnedSkins().size(), c.ownedSkins);
    }
}

TEST_F(SaveFileDocument, ReadingTwiceDoublesSkinsAndMedals) {
    scratch.Write("Data/SaveFile.xml",
                  "<SaveFile><OwnedSkins><Skin Name=\"A\"/></OwnedSkins><CurrentSkins/>"
                  "<Medals><Medal Type=\"2\" Level=\"L\"/></Medals></SaveFile>");
    SaveFile& save = Fresh();
    // A read appends to the lists without clearing them, so one skin and one medal in the file
    // become two of each after the second read.
    ReadInto(save);
    ReadInto(save);
    EXPECT_EQ(save.OwnedSkins(), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(save.Medals().size(), 2u);
}

TEST_F(SaveFileDocument, ABrokenOrMissingFileLeavesTheSaveAsItWas) {
    SaveFile& save = Fresh();
    save.SetDiamonds(12);
    ReadInto(save);  // no file yet
    // Diamonds stands in the part that is well formed, but the elements are never closed. The
    // value stays 12, so nothing is taken from a document that fails to parse.
    scratch.Write("Data/SaveFile.xml", "<SaveFile Diamonds=\"1\"><OwnedSkins>");
    testing::internal::CaptureStdout();
    ReadInto(save);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SaveFile.xml"), std::string::npos);
    EXPECT_EQ(save.Diamonds(), 12);
}

TEST_F(SaveFileDocument, ListenersAfterTheWriterStillSeeTheWriteId) {
    // Records just the two ids of interest, in the order heard, so other traffic on the bus cannot
    // disturb the comparison.
    struct Spy {
        std::vector<int> ids;
        static void Callback(void* self, Message& m) {
            if (m.id == MsgWriteSaveFile || m.id == MsgGetSaveFile) static_cast<Spy*>(self)->ids.push_back(m.id);
        }
    } spy;
    engine.Bus().Subscribe(&spy, &Spy::Callback);
    auto write = MakeMessage<MsgWriteSaveFile>();
    engine.Bus().Broadcast(write);
    // The writer's own query is heard first (nested), then the write itself,
    // still under its own id.
    EXPECT_EQ(spy.ids, (std::vector<int>{MsgGetSaveFile, MsgWriteSaveFile}));
    EXPECT_EQ(write.id, MsgWriteSaveFile);
    // The bus was given the address of a local, and the engine outlives this function body.
    engine.Bus().Unsubscribe(&spy);
}

TEST_F(SaveFileDocument, ASaveMadeInOneRunIsReadByTheNext) {
    {
        // The inner block destroys the first engine before the second is made, so the file is the
        // only thing that can carry the skin and the diamonds over.
        GameEngine first;
        first.GetSerializer().SetRootFolder(scratch.Path());
        first.GetSaveFile().Init();  // no file yet: a first play-through
        EXPECT_TRUE(first.GetSaveFile().FirstPlay());
        first.GetSaveFile().AddOwnedSkin("Gold");
        first.GetSaveFile().SetDiamonds(30);
        auto write = MakeMessage<MsgWriteSaveFile>();
        first.Bus().Broadcast(write);
    }
    GameEngine second;
    second.GetSerializer().SetRootFolder(scratch.Path());
    second.GetSaveFile().Init();
    EXPECT_TRUE(second.GetSaveFile().OwnsSkin("Gold"));
    EXPECT_EQ(second.GetSaveFile().Diamonds(), 30);
}

// A child process saves over and over and is killed at a random instant;
// whatever the instant, the file on disk is one whole save, old or new.
TEST_F(SaveFileDocument, SurvivesAKillAtAnyInstantOfItsWriting) {
    // Gives a save a recognisable content: the tag and an index name each skin, as in "a0" to
    // "a1499", and the diamonds tell which save it is.
    auto fill = [](SaveFile& save, char tag, int count, int diamonds) {
        for (int i = 0; i < count; ++i) save.AddOwnedSkin(std::string(1, tag) + std::to_string(i));
        save.SetDiamonds(diamonds);
    };
    SaveFile& a = Fresh();
    SaveFile& b = Fresh();
    // The two saves differ in length, names and diamonds, so a file mixing both or cut short would
    // fail one of the checks below.
    fill(a, 'a', 1500, 1);
    fill(b, 'b', 2500, 2);
    ASSERT_TRUE(serializer().SaveSaveFile(a));

    const auto start = std::chrono::steady_clock::now();
    // Measures one save to size the range of kill times. It also leaves a whole file on disk, so a
    // child killed before its first write still leaves something to read.
    serializer().SaveSaveFile(b);
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // The range covers about three saves and is at least 200 microseconds: a save of 1000 gives
    // 3000, one of 50 gives 200.
    const long span = std::max<long>(200, 3 * oneSave.count());

    // The fixed seed repeats the same delays on each run of the test; where in a write the kill
    // lands still depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> delay(0, span);
    constexpr int kRuns = 200;
    int seenA = 0, seenB = 0;
    for (int run = 0; run < kRuns; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child never returns into the test framework; the kill
            // ends it. Even rounds write a, odd rounds b.
            for (int i = 0;; ++i) serializer().SaveSaveFile(i % 2 == 0 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up its write.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing is still writing when the file is read, and no
        // zombie process is left behind.
        waitpid(child, &status, 0);

        SaveFile& back = Fresh();
        // Neither save has 0 diamonds, so a read that failed and changed nothing is caught by the
        // next assertion.
        back.SetDiamonds(0);
        ReadInto(back);
        const auto& skins = back.OwnedSkins();
        ASSERT_TRUE(back.Diamonds() == 1 || back.Diamonds() == 2) << "run " << run;
        const bool isA = back.Diamonds() == 1;
        ASSERT_EQ(skins.size(), isA ? 1500u : 2500u) << "run " << run;
        ASSERT_EQ(skins.back(), isA ? "a1499" : "b2499") << "run " << run;
        (isA ? seenA : seenB) += 1;
        // Drops the save just read, which ends back and skins. The saves a and b are the first two
        // entries and stay.
        others.pop_back();
    }
    EXPECT_EQ(seenA + seenB, kRuns);
}

}  // namespace

/*
 * Checks how folders on disk become entries that can be looked up by name. The fixture points the
 * engine's register at an empty temporary tree; a test lays out folders and files in it, calls
 * Scan, then asks Find or broadcasts a query on the engine's bus. The tree has to be complete
 * before Scan. The last test leaves the fixture out and scans the root a new engine starts with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/GameEngine.h"

namespace fs = std::filesystem;

class ArtRegisterFixture : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's trees; the
        // removal below clears what an earlier process with the same id left.
        root = fs::temp_directory_path() / ("zepalune_art_" + std::to_string(::getpid()));
        fs::remove_all(root);
        register_.SetRoot(root.string());
    }
    void TearDown() override { fs::remove_all(root); }

    void Touch(const std::string& relative) {
        fs::path path = root / relative;
        // An ofstream creates the file but not its folders, so without this step nothing would be
        // written.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    void Folder(const std::string& relative) { fs::create_directories(root / relative); }
    std::string Path(const std::string& relative) const { return (root / relative).string(); }

    GameEngine engine;
    // Bound to the register inside engine, so engine has to stay declared above it: members are
    // initialised in declaration order.
    ArtRegister& register_ = engine.GetArtRegister();
    fs::path root;
};

TEST_F(ArtRegisterFixture, PropFolderGivesOneEntryWithItsFiles) {
    Touch("Environment/Forest/Props/Rock/Rock.mesh");
    Touch("Environment/Forest/Props/Rock/Diffuse/rock.png");
    Touch("Environment/Forest/Props/Rock/rock_roll.anim");
    Touch("Environment/Forest/Props/Rock/stray.png");  // not in a texture folder
    register_.Scan();
    const ArtEntry* rock = register_.Find("Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->category, ArtRegister::kProps);
    EXPECT_EQ(rock->environment, "Forest");
    EXPECT_EQ(rock->mesh, Path("Environment/Forest/Props/Rock/Rock.mesh"));
    EXPECT_EQ(rock->diffuse, Path("Environment/Forest/Props/Rock/Diffuse/rock.png"));
    EXPECT_TRUE(rock->specular.empty());
    EXPECT_EQ(rock->animations.size(), 1u);
}

TEST_F(ArtRegisterFixture, CategoriesOfEveryFolderKind) {
    Folder("Character/Frog");
    Folder("Enemies/Snail");
    Folder("GameObjects/Box");
    Folder("GameObjects/DeathTriggers/Spikes");
    Folder("GameObjects/Switches/Lever");
    Folder("Environment/Forest/Ground/Mud");
    Folder("Environment/Forest/Walls/Brick");
    Folder("Environment/Forest/Edges/Grass/Plain/GrassEdge");
    Folder("Environment/Forest/Edges/Grass/Grass_Wall/GrassWall");
    register_.Scan();
    // Switches is both an entry of its own and the holder of Lever, while DeathTriggers only holds
    // entries. Under Edges, the folder between decides: Plain gives an edge, Grass_Wall gives a
    // wall.
    const std::pair<const char*, int> cases[] = {
        {"Frog", ArtRegister::kCharacters}, {"Snail", ArtRegister::kEnemies},
        {"Box", ArtRegister::kGameObjects}, {"Spikes", ArtRegister::kDeathTriggers},
        {"Lever", ArtRegister::kSwitches},  {"Switches", ArtRegister::kGameObjects},
        {"Mud", ArtRegister::kGround},      {"Brick", ArtRegister::kWalls},
        {"GrassEdge", ArtRegister::kEdges}, {"GrassWall", ArtRegister::kWalls},
    };
    for (auto [name, category] : cases) {
        const ArtEntry* entry = register_.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->category, category) << name;
    }
    EXPECT_EQ(register_.Find("DeathTriggers"), nullptr);
    EXPECT_EQ(register_.Find("Grass"), nullptr);
}

TEST_F(ArtRegisterFixture, FirstFolderOfANameWinsAndUnknownNamesAnswerNull) {
    Touch("Character/Twin/first.mesh");
    Touch("Enemies/Twin/second.mesh");
    register_.Scan();
    ASSERT_NE(register_.Find("Twin"), nullptr);
    EXPECT_EQ(register_.Find("Twin")->category, ArtRegister::kCharacters);

    auto query = MakeMessage<MsgGetArt>();
    query.name = "Twin";
    engine.Bus().Broadcast(query);
    // Compares addresses: the answer is the register's own entry, written into the broadcast
    // message.
    EXPECT_EQ(query.entry, register_.Find("Twin"));
    auto unknown = MakeMessage<MsgGetArt>();
    unknown.name = "Nobody";
    engine.Bus().Broadcast(unknown);
    EXPECT_EQ(unknown.entry, nullptr);
    auto none = MakeMessage<MsgGetArt>();
    engine.Bus().Broadcast(none);
    EXPECT_EQ(none.entry, nullptr);
    auto whole = MakeMessage<MsgGetArtRegister>();
    engine.Bus().Broadcast(whole);
    EXPECT_EQ(whole.art, &register_);
}

TEST(ArtRegisterAssets, GeneratedArtIsRegistered) {
    GameEngine engine;
    ArtRegister& art = engine.GetArtRegister();
    art.Scan();
    // These names have to exist in the real art folders; the ASSERT below also ends the test
    // before the unchecked Find calls after the loop could dereference null.
    for (const char* name : {"Box", "Sphere", "SkinnedBar", "Frog", "Zepapod", "DefaultGround", "DefaultGroundBlend"}) {
        const ArtEntry* entry = art.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_FALSE(entry->diffuse.empty()) << name;
    }
    EXPECT_EQ(art.Find("SkinnedBar")->animations.size(), 1u);
    EXPECT_FALSE(art.Find("DefaultGround")->emissive.empty());
}

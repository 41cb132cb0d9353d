#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "engine/GameEngine.h"
#include "engine/PlayTestSupport.h"
#include "engine/SoundEntry.h"
#include "logic/GameStateManager.h"
#include "logic/LevelState.h"
#include "objects/Model.h"
#include "objects/ObjectType.h"
#include "rendering/Camera.h"
#include "rendering/GeometryRenderable.h"
#include "rendering/WindowReadBack.h"
#include "world/Fog.h"
#include "world/Light.h"
#include "world/ZepaPod.h"

namespace {

// Every object the bus announces as created or killed while it listens.
struct LifeSpy {
    explicit LifeSpy(MessageBus& bus) : m_bus(bus) { m_bus.Subscribe(this, &LifeSpy::Callback); }
    ~LifeSpy() { m_bus.Unsubscribe(this); }
    LifeSpy(const LifeSpy&) = delete;
    LifeSpy& operator=(const LifeSpy&) = delete;

    std::set<Object*> created;
    std::set<Object*> killed;
    MessageBus& m_bus;
    static void Callback(void* self, Message& m) {
        auto* spy = static_cast<LifeSpy*>(self);
        if (m.id == MsgObjectCreated) spy->created.insert(As<MsgObjectCreated>(m).object);
        if (m.id == MsgObjectKilled) spy->killed.insert(As<MsgObjectKilled>(m).object);
    }
};

std::vector<Object*> LiveObjects(GameEngine& engine) {
    auto all = MakeMessage<MsgGetAllObjects>();
    engine.Bus().Broadcast(all);
    return std::vector<Object*>(all.objects, all.objects + all.count);
}

std::map<int32_t, int> CountByType(const std::vector<Object*>& objects) {
    std::map<int32_t, int> counts;
    for (Object* object : objects) {
        if (!object->IsDead()) ++counts[object->GetType()];
    }
    return counts;
}

// The real engine on the shipped files, before its first frame.
class LevelRoad : public PlayFixture {
protected:
    void SetUp() override { StartOnShippedFiles(engine); }
};

// The road of a level through the running engine, on the shipped files: the
// start level file names the first level, the first frame reads it into
// live objects, and going to the second level kills every object of the
// first one and builds the second.
TEST_F(LevelRoad, StartLevelIsReadAndASwitchReplacesItsObjects) {
    LifeSpy spy(engine.Bus());
    GameStateManager& gsm = engine.GetGameStateManager();

    ASSERT_NE(gsm.FindLevel("Meadow"), nullptr);
    ASSERT_NE(gsm.FindLevel("Hollow"), nullptr);
    EXPECT_EQ(gsm.FindLevel("LevelTemplate"), nullptr);
    ASSERT_NE(gsm.FindLevel("Menu"), nullptr);
    // A newcomer's first run opens on the title level.
    EXPECT_EQ(gsm.NextLevel(), gsm.FindLevel("Menu")->GetIndex());
    EXPECT_EQ(gsm.CurrentState(), nullptr);

    // The road below begins in the first level.
    Go("Meadow");
    engine.RunFrame();
    LevelState* meadow = gsm.CurrentState();
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->GetName(), "Meadow");
    ASSERT_NE(meadow->m_light, nullptr);
    EXPECT_EQ(meadow->m_light->m_lightType, Light::Kind::Directional);
    ASSERT_NE(meadow->m_entryPod, nullptr);
    ASSERT_NE(meadow->m_exitPod, nullptr);
    EXPECT_EQ(meadow->m_exitPod->m_nextLevel, "Hollow");
    EXPECT_NE(gsm.FindLevel(meadow->m_exitPod->m_nextLevel), nullptr) << "the exit pod leads to a shipped level";
    ASSERT_NE(meadow->m_fog, nullptr);
    EXPECT_GT(meadow->m_fog->m_far, 0.0f);
    EXPECT_EQ(meadow->m_musicName, "Default");
    auto music = MakeMessage<MsgGetLevelMusic>();
    engine.Bus().Broadcast(music);
    ASSERT_NE(music.sound, nullptr);
    EXPECT_FALSE(music.sound->IsSilent()) << "Assets/Sounds/Musics/Default.ogg is loaded";
    EXPECT_TRUE(music.sound->IsPlaying());
    EXPECT_TRUE(music.sound->m_loop);

    const std::vector<Object*> first = LiveObjects(engine);
    const std::map<int32_t, int> counts = CountByType(first);
    EXPECT_EQ(counts.at(ObjectType::Land), 3) << "the ground, the island and the ledge";
    EXPECT_EQ(counts.at(ObjectType::ZepaBall), 15);
    EXPECT_EQ(counts.at(ObjectType::ArtProp), 6);
    EXPECT_EQ(counts.at(ObjectType::Trampoline), 1);
    // The cannon at the gap's brink, two swinging poles over it (a low one
    // and one above the cannon's throw), the gear above the hill.
    EXPECT_EQ(counts.at(ObjectType::LaunchPole), 1);
    EXPECT_EQ(counts.at(ObjectType::SwingerPole), 2);
    EXPECT_EQ(counts.at(ObjectType::RotatorPole), 1);
    EXPECT_EQ(counts.at(ObjectType::ZepaPod), 3);
    EXPECT_EQ(counts.at(ObjectType::Light), 4);
    EXPECT_EQ(meadow->m_totalBallCount, 15);
    for (Object* object : first) {
        auto* model = dynamic_cast<Model*>(object);
        if (object->GetType() == ObjectType::Land) {
            ASSERT_NE(model->GetGeometryRenderable(), nullptr);
        } else if (object->GetType() == ObjectType::ZepaBall || object->GetType() == ObjectType::ArtProp) {
            EXPECT_EQ(model->GetRenderableType(), RenderableType::Mesh) << object->GetType();
        }
    }

    // Let the level settle for a few frames, then keep a picture of it.
    Frames(3);
    EXPECT_TRUE(SaveWindowFrame(engine, std::string(ZEPALUNE_BINARY_DIR) + "/LevelRoad-Meadow.png"));
    // And one of the whole level from a camera pulled back to take in its bounds.
    EXPECT_GT(meadow->m_width, 4000.0f);
    Camera overview;
    overview.m_position = Vector4(meadow->m_centre.x, meadow->m_centre.y + 300.0f, 3600.0f, 0.0f);
    auto camera = MakeMessage<MsgSetRenderCamera>();
    camera.camera = &overview;
    engine.Bus().Broadcast(camera);
    EXPECT_TRUE(SaveWindowFrame(engine, std::string(ZEPALUNE_BINARY_DIR) + "/LevelRoad-Meadow-whole.png"));
    camera.camera = nullptr;
    engine.Bus().Broadcast(camera);

    std::set<Object*> meadowObjects;
    for (Object* object : LiveObjects(engine)) {
        if (!object->m_persistent && !object->m_disabled) meadowObjects.insert(object);
    }
    spy.killed.clear();
    spy.created.clear();
    Go("Hollow");
    engine.RunFrame();

    ASSERT_NE(gsm.CurrentState(), nullptr);
    EXPECT_EQ(gsm.CurrentState()->GetName(), "Hollow");
    EXPECT_EQ(gsm.PreviousLevel(), meadow->GetIndex());
    for (Object* object : meadowObjects) EXPECT_EQ(spy.killed.count(object), 1u) << "type " << object->GetType();
    const std::vector<Object*> second = LiveObjects(engine);
    for (Object* object : second) {
        EXPECT_TRUE(meadowObjects.count(object) == 0 || spy.created.count(object) == 1)
            << "an object of the first level is still alive";
    }
    const std::map<int32_t, int> hollow = CountByType(second);
    EXPECT_EQ(hollow.at(ObjectType::Land), 1);
    EXPECT_EQ(hollow.at(ObjectType::ZepaBall), 4);
    EXPECT_EQ(hollow.at(ObjectType::ZepaPod), 2);
    // The four balls lying about and those the enemies drop: the snail 3,
    // the tiger 5, the hornet 3, the vulture cannon 4 and the battle's two
    // snails 3 each.
    EXPECT_EQ(gsm.CurrentState()->m_totalBallCount, 4 + 3 + 5 + 3 + 4 + 3 + 3);
    EXPECT_EQ(gsm.CurrentState()->m_fog, nullptr);
    SaveWindowFrame(engine, std::string(ZEPALUNE_BINARY_DIR) + "/LevelRoad-Hollow.png");
}

// A new level made from the shipped template is a level the game can start.
TEST_F(LevelRoad, LevelMadeFromTheTemplateStarts) {
    std::filesystem::create_directories(scratch.Path("Assets/Levels"));
    std::filesystem::copy_file(std::string(ZEPALUNE_SOURCE_DIR) + "/Assets/Levels/LevelTemplate.txt",
                               scratch.Path("Assets/Levels/LevelTemplate.txt"));
    engine.RunFrame();
    engine.GetGameStateManager().SetRootFolder(scratch.Path());
    engine.GetSerializer().SetRootFolder(scratch.Path());
    auto create = MakeMessage<MsgCreateLevel>();
    create.name = "Fresh";
    engine.Bus().Broadcast(create);
    ASSERT_NE(create.level, nullptr);
    Go("Fresh");
    engine.RunFrame();
    LevelState* fresh = engine.GetGameStateManager().CurrentState();
    ASSERT_EQ(fresh, create.level);
    EXPECT_NE(fresh->m_light, nullptr);
    EXPECT_NE(fresh->m_entryPod, nullptr);
    ASSERT_NE(fresh->m_exitPod, nullptr);
    EXPECT_EQ(fresh->m_exitPod->m_nextLevel, "Overworld");
    EXPECT_EQ(CountByType(LiveObjects(engine)).count(ObjectType::Land), 0u);
}

// The shipped levels are exactly what the game writes back: a level opened
// and saved unchanged in the editor leaves its file as it was.
TEST_F(LevelRoad, ShippedLevelsSaveUnchanged) {
    std::filesystem::create_directories(scratch.Path("Assets/Levels"));
    for (const char* name : {"Meadow", "Hollow", "Overworld", "Coil"}) {
        Go(name);
        engine.RunFrame();
        ASSERT_EQ(engine.GetGameStateManager().CurrentState()->GetName(), name);
        engine.GetSerializer().SetRootFolder(scratch.Path());
        auto write = MakeMessage<MsgWriteLevel>();
        write.level = engine.GetGameStateManager().CurrentState();
        engine.Bus().Broadcast(write);
        engine.GetSerializer().SetRootFolder("");
        EXPECT_EQ(write.failed, 0);
        const std::string file = std::string("Assets/Levels/") + name + ".xml";
        std::ifstream in(std::string(ZEPALUNE_SOURCE_DIR) + "/" + file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(scratch.Read(file) == text.str()) << file << " changes when it is saved";
    }
}

}  // namespace

// Reading and writing a level file of 500, 5,000 and 20,000 objects: a mix of
// balls, poles, snails, land outlines, art props with logic items, and move
// triggers that each act on a handful of objects, so that the trigger links,
// the kind order and the object-kind globals all take part.
//
// A clear kills every object of a loaded level and reaps them.
//
// The level is generated once per size by one engine and written to a
// scratch folder; a load runs in a fresh engine each time (made and torn down
// outside the timing), a save in an engine that holds the loaded level.
//
// The load with art is the load as the game makes it: in an engine started
// on the shipped files (window, renderer, art register; the level read from
// the scratch folder, which holds every model's shape file), each model
// loads its mesh and textures and reads its shape file. It needs a display
// (Xvfb will do).

#include <benchmark/benchmark.h>

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchClock.h"
#include "data/Serializer.h"
#include "engine/GameEngine.h"
#include "logic/LevelState.h"
#include "logic/LevitationItem.h"
#include "logic/RotationItem.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectType.h"
#include "world/Land.h"
#include "world/LaunchPole.h"
#include "world/MoveTrigger.h"
#include "world/Snail.h"
#include "world/ZepaBall.h"
#include "world/ZepaPod.h"

namespace {

// Objects per move trigger, and targets per trigger.
constexpr int kObjectsPerTrigger = 50;
constexpr int kTargetsPerTrigger = 5;

class ScratchLevels {
public:
    ScratchLevels() {
        char pattern[] = "/tmp/zepalune-levelbench-XXXXXX";
        m_root = mkdtemp(pattern) != nullptr ? pattern : "/tmp/zepalune-levelbench";
        std::filesystem::create_directories(m_root / "Assets/Levels");
        std::filesystem::create_directories(m_root / "Data");
        std::error_code error;
        std::filesystem::copy_file(std::filesystem::path(ZEPALUNE_SOURCE_DIR) / "Data/GameObjectGlobals.xml",
                                   m_root / "Data/GameObjectGlobals.xml", error);
        // Shape files are read from the data root.
        const std::filesystem::path source = ZEPALUNE_SOURCE_DIR;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / "Assets", error)) {
            if (entry.path().filename() != "Shape.xml") continue;
            const std::filesystem::path target = m_root / std::filesystem::relative(entry.path(), source);
            std::filesystem::create_directories(target.parent_path(), error);
            std::filesystem::copy_file(entry.path(), target, std::filesystem::copy_options::overwrite_existing, error);
        }
    }
    ~ScratchLevels() {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    std::string Root() const { return m_root.string(); }

    // The level of that many objects, generated on first use.
    std::string Level(int count) {
        const std::string name = "Bench" + std::to_string(count);
        if (m_made.count(count) == 0) {
            Generate(name, count);
            m_made[count] = true;
        }
        return name;
    }

private:
    void Generate(const std::string& name, int count) {
        auto engine = std::make_unique<GameEngine>();
        engine->GetSerializer().SetRootFolder(Root());
        engine->GetObjectManager().Init();
        auto create = [&engine](int32_t type) {
            auto message = MakeMessage<MsgCreateObject>();
            message.type = type;
            engine->Bus().Broadcast(message);
            return message.object;
        };
        LevelState level(name);
        level.m_entryPod = static_cast<ZepaPod*>(create(ObjectType::ZepaPod));
        level.m_entryPod->m_entryPod = true;
        level.m_exitPod = static_cast<ZepaPod*>(create(ObjectType::ZepaPod));
        level.m_exitPod->m_exitPod = true;

        std::vector<Interactable*> recent;
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i) * 40.0f;
            Object* object = nullptr;
            switch (i % 10) {
                case 0:
                case 1:
                case 2:
                case 3:
                    object = create(ObjectType::ZepaBall);
                    break;
                case 4:
                    object = create(ObjectType::LaunchPole);
                    static_cast<LaunchPole*>(object)->m_force = 600.0f;
                    break;
                case 5:
                    object = create(ObjectType::Snail);
                    static_cast<Snail*>(object)->m_pathEnd = Vector3(x + 300.0f, 0.0f, 0.0f);
                    break;
                case 6: {
                    auto* land = static_cast<Land*>(create(ObjectType::Land));
                    land->BuildShapes();
                    for (int p = 0; p < 8; ++p) {
                        land->AddVertex(x + 30.0f * static_cast<float>(p % 4), (p < 4 ? 0.0f : 80.0f), -200.0f);
                    }
                    land->ClosePolygon(false);
                    object = land;
                    break;
                }
                case 7: {
                    auto* prop = static_cast<Interactable*>(create(ObjectType::ArtProp));
                    static_cast<RotationItem*>(prop->GetOrAddItem(LogicItemType::Rotation))->m_totalAngle = 30.0f;
                    static_cast<LevitationItem*>(prop->GetOrAddItem(LogicItemType::Levitation))->m_force = 5.0f;
                    object = prop;
                    break;
                }
                case 8:
                    object = create(ObjectType::Trampoline);
                    break;
                default:
                    object = create(ObjectType::BoosterRing);
                    break;
            }
            if (object == nullptr) continue;
            object->m_position = Vector4(x, 100.0f, -200.0f, 0.0f);
            if (auto* interactable = dynamic_cast<Interactable*>(object)) recent.push_back(interactable);
            if ((i + 1) % kObjectsPerTrigger == 0) {
                auto* trigger = static_cast<MoveTrigger*>(create(ObjectType::MoveTrigger));
                for (int t = 0; t < kTargetsPerTrigger && !recent.empty(); ++t) {
                    recent[recent.size() - 1 - static_cast<std::size_t>(t * 7) % recent.size()]->AddTrigger(trigger);
                }
                recent.clear();
            }
        }
        engine->GetSerializer().SaveLevel(level);
        engine->GetObjectManager().Shutdown();
    }

    std::filesystem::path m_root;
    std::map<int, bool> m_made;
};

ScratchLevels& Levels() {
    static ScratchLevels levels;
    return levels;
}

std::unique_ptr<GameEngine> MakeEngine() {
    auto engine = std::make_unique<GameEngine>();
    engine->GetSerializer().SetRootFolder(Levels().Root());
    engine->GetObjectManager().Init();
    return engine;
}

// Loads of the named level, each in a fresh engine made and torn down outside
// the timing.
void TimeLoads(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine();
        LevelState level(name);
        state.ResumeTiming();
        if (!engine->GetSerializer().LoadLevel(level)) state.SkipWithError("the level did not load");
        state.PauseTiming();
        engine->GetObjectManager().Shutdown();
        engine.reset();
        state.ResumeTiming();
    }
}

void BM_LoadLevel(benchmark::State& state) {
    TimeLoads(state, Levels().Level(static_cast<int>(state.range(0))));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Clearing a loaded level: every object killed (MsgClearLevel) and reaped by
// the manager's next update, with the renderables, particle systems, bodies
// and listings each object gives back.
void BM_ClearLevel(benchmark::State& state) {
    const std::string name = Levels().Level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine();
        LevelState level(name);
        if (!engine->GetSerializer().LoadLevel(level)) state.SkipWithError("the level did not load");
        state.ResumeTiming();
        auto clear = MakeMessage<MsgClearLevel>();
        engine->Bus().Broadcast(clear);
        engine->GetObjectManager().Update(0.016f);
        state.PauseTiming();
        engine->GetObjectManager().Shutdown();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadLevelWithArt(benchmark::State& state) {
    const std::string name = Levels().Level(static_cast<int>(state.range(0)));
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double frameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // The engine reads the shipped art and settings from the source
        // folder, as the game does from its own.
        std::filesystem::current_path(ZEPALUNE_SOURCE_DIR);
        auto engine = std::make_unique<GameEngine>();
        engine->Init();
        engine->SetFixedFrameDt(0.016f);
        // The start level's frame, then its objects gone as a level switch
        // clears them, before the bench level is read from the scratch root.
        engine->RunFrame();
        glFinish();
        auto clear = MakeMessage<MsgClearLevel>();
        engine->Bus().Broadcast(clear);
        engine->GetObjectManager().Update(0.016f);
        engine->GetSerializer().SetRootFolder(Levels().Root());
        LevelState level(name);
        state.ResumeTiming();
        bool loaded = false;
        TimeBlock(seconds, cpuSeconds, [&] { loaded = engine->GetSerializer().LoadLevel(level); });
        state.PauseTiming();
        if (!loaded) state.SkipWithError("the level did not load");
        // The level's first frame, apart: it draws what the load made.
        const auto start = std::chrono::steady_clock::now();
        engine->RunFrame();
        glFinish();
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        engine->Shutdown();
        engine.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    std::printf("\nLoad with art of %d objects: %.1f ms of processor time (%.1f ms wall), first frame %.1f ms\n",
                static_cast<int>(state.range(0)), cpuSeconds / runs * 1e3, seconds / runs * 1e3,
                frameSeconds / runs * 1e3);
    state.counters["cpu_ms"] = cpuSeconds / runs * 1e3;
    state.counters["first_frame_ms"] = frameSeconds / runs * 1e3;
}

void BM_SaveLevel(benchmark::State& state) {
    const std::string name = Levels().Level(static_cast<int>(state.range(0)));
    auto engine = MakeEngine();
    LevelState level(name);
    if (!engine->GetSerializer().LoadLevel(level)) state.SkipWithError("the level did not load");
    for (auto _ : state) {
        if (!engine->GetSerializer().SaveLevel(level)) state.SkipWithError("the level was not written");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine->GetObjectManager().Shutdown();
}

// A level whose objects list 30,000 trigger ids in all: the ids of ten move
// triggers, each listed 30,000 / targets times over by every target (range 0
// is one target, so one element carries all 30,000 ids). The load links each
// trigger once per target, and a firing then walks each target once.
constexpr int kTriggerIds = 30000;
constexpr int kIdTriggers = 10;

std::string TriggerIdLevel(const std::string& name, int targets) {
    std::string text = "<" + name + ">\n<Globals TimeMedal=\"30\">\n<Gravity x=\"0\" y=\"300\" z=\"0\"/>\n"
                       "<Light Type=\"2\"><Object/><Model/><RigidBody/></Light>\n"
                       "<Zepapod Type=\"2\"><Object/><Model/><RigidBody/></Zepapod>\n"
                       "<Zepapod Type=\"2\"><Object/><Model/><RigidBody/></Zepapod>\n</Globals>\n<Objects>\n";
    for (int id = 0; id < kIdTriggers; ++id) {
        text += "<MoveTrigger Id=\"" + std::to_string(id) + "\"><Object/><Model/><RigidBody/></MoveTrigger>\n";
    }
    const int perTarget = kTriggerIds / targets;
    for (int t = 0; t < targets; ++t) {
        text += "<Trampoline TriggerCount=\"" + std::to_string(perTarget) + "\"";
        for (int i = 0; i < perTarget; ++i) {
            text += " " + Serializer::TriggerIdName(i) + "=\"" + std::to_string(i % kIdTriggers) + "\"";
        }
        text += "><Object/><Model/><RigidBody/></Trampoline>\n";
    }
    return text + "</Objects>\n</" + name + ">\n";
}

std::string TriggerIdLevelFile(int targets) {
    const std::string name = "BenchIds" + std::to_string(targets);
    const std::filesystem::path path = std::filesystem::path(Levels().Root()) / "Assets/Levels" / (name + ".xml");
    if (!std::filesystem::exists(path)) {
        std::FILE* file = std::fopen(path.string().c_str(), "w");
        if (file != nullptr) {
            const std::string text = TriggerIdLevel(name, targets);
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
    }
    return name;
}

void BM_LoadRepeatedTriggerIds(benchmark::State& state) {
    TimeLoads(state, TriggerIdLevelFile(static_cast<int>(state.range(0))));
    state.SetItemsProcessed(state.iterations() * kTriggerIds);
}

// Every trigger of that level fired once.
void BM_FireRepeatedTriggerIds(benchmark::State& state) {
    const std::string name = TriggerIdLevelFile(static_cast<int>(state.range(0)));
    auto engine = MakeEngine();
    LevelState level(name);
    if (!engine->GetSerializer().LoadLevel(level)) state.SkipWithError("the level did not load");
    std::vector<MoveTrigger*> triggers;
    ObjectManager& manager = engine->GetObjectManager();
    for (Object* o = manager.First(); o != nullptr && o != manager.End(); o = o->m_next) {
        if (auto* trigger = dynamic_cast<MoveTrigger*>(o)) triggers.push_back(trigger);
    }
    for (auto _ : state) {
        for (MoveTrigger* trigger : triggers) trigger->Fire();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(triggers.size()));
    engine->GetObjectManager().Shutdown();
}

BENCHMARK(BM_LoadLevel)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevelWithArt)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRepeatedTriggerIds)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FireRepeatedTriggerIds)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearLevel)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLevel)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

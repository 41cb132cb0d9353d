// Creating and reaping 10,000 objects of mixed kinds in one frame: through the
// object manager (pool blocks, the live list, the creation and death
// announcements on the bus, reaping in death order) against constructing and
// deleting the same classes with new and delete.

#include <benchmark/benchmark.h>

#include <vector>

#include "characters/Snake.h"
#include "engine/GameEngine.h"
#include "objects/Model.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectType.h"
#include "objects/Record.h"
#include "physics/Mass.h"
#include "screens/Overlay.h"
#include "world/Fog.h"
#include "world/Land.h"
#include "world/Light.h"
#include "world/Snail.h"
#include "world/ZepaBall.h"

namespace {

constexpr int kObjectsPerFrame = 10000;

const int32_t kMixedKinds[] = {ObjectType::Model,  ObjectType::Fog,      ObjectType::Record, ObjectType::Snail,
                               ObjectType::ZepaBall, ObjectType::Light,  ObjectType::Land,   ObjectType::Snake,
                               ObjectType::Overlay, ObjectType::Mass};
constexpr int kKindCount = static_cast<int>(sizeof(kMixedKinds) / sizeof(kMixedKinds[0]));

template <class Kind>
Object* NewObject(GameEngine& engine) {
    return new Kind(engine);
}

using NewFunction = Object* (*)(GameEngine&);
const NewFunction kNewKinds[] = {NewObject<Model>,    NewObject<Fog>,   NewObject<Record>, NewObject<Snail>,
                                 NewObject<ZepaBall>, NewObject<Light>, NewObject<Land>,   NewObject<Snake>,
                                 NewObject<Overlay>,  NewObject<Mass>};
static_assert(sizeof(kNewKinds) / sizeof(kNewKinds[0]) == kKindCount);

// An engine whose systems are constructed but not started, as in the tests.
// Graphics is taken off the bus: the list it keeps of announced objects is the
// renderer's to shape, and a linear list would measure that, not the pool.
struct BenchEngine {
    BenchEngine(bool withGraphics) {
        if (!withGraphics) engine.Bus().Unsubscribe(&engine.GetGraphics());
        engine.GetObjectManager().Init();
    }
    ~BenchEngine() { engine.GetObjectManager().Shutdown(); }
    GameEngine engine;
};

void RunManagerFrames(benchmark::State& state, bool withGraphics) {
    BenchEngine bench(withGraphics);
    ObjectManager& manager = bench.engine.GetObjectManager();
    std::vector<Object*> objects(kObjectsPerFrame);
    for (auto _ : state) {
        for (int i = 0; i < kObjectsPerFrame; ++i) objects[i] = manager.CreateObject(kMixedKinds[i % kKindCount]);
        for (Object* object : objects) object->Kill();
        manager.Update(0.016f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectsPerFrame);
    state.counters["pool_blocks"] = static_cast<double>(manager.Pool().BlockCount());
    state.counters["element_bytes"] = static_cast<double>(manager.Pool().ElementSize());
}

void BM_ManagerCreateAndReap(benchmark::State& state) { RunManagerFrames(state, false); }

void BM_ManagerCreateAndReapWithGraphicsListening(benchmark::State& state) { RunManagerFrames(state, true); }

void BM_NewAndDelete(benchmark::State& state) {
    BenchEngine bench(false);
    std::vector<Object*> objects(kObjectsPerFrame);
    for (auto _ : state) {
        for (int i = 0; i < kObjectsPerFrame; ++i) objects[i] = kNewKinds[i % kKindCount](bench.engine);
        for (Object* object : objects) delete object;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjectsPerFrame);
}

}  // namespace

BENCHMARK(BM_ManagerCreateAndReap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManagerCreateAndReapWithGraphicsListening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewAndDelete)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

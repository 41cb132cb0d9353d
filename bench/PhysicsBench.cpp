#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameEngine.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "physics/Physics.h"
#include "physics/RigidBody.h"

#ifdef ZEPALUNE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

#include "BenchClock.h"
#include "RopeBench.h"

// N circles of radius 5 dropped in a grid onto a static ground line between two
// walls, stepped at 0.016 s under gravity -100.8 by our physics and by Box2D
// (in metres, 1 unit = 0.1 m, so radius 0.5 and gravity -10.08), with equal
// masses, no sleeping, no continuous collision, no friction or restitution.
// Only the step is timed. "FreeFall" times the first steps, before the lowest
// row lands; "Pile" times steps of the pile once it has come to rest, the two
// engines in alternate blocks.

namespace {

constexpr float kRadius = 5.0f;
constexpr float kSpacing = 12.0f;
constexpr float kGravity = -100.8f;
constexpr float kStep = 0.016f;
constexpr float kBox2DScale = 0.1f;
// The lowest row starts this high, so it falls freely for the timed steps.
constexpr float kFirstRowHeight = 40.0f;
constexpr int kFreeFallSteps = 40;
constexpr int kPileSteps = 20;

struct Layout {
    int columns;
    float halfWidth;
    float wallHeight;
};

Layout LayoutFor(int count) {
    int columns = std::max(10, static_cast<int>(std::lround(std::sqrt(static_cast<double>(count)))));
    int rows = (count + columns - 1) / columns;
    float halfWidth = columns * kSpacing * 0.5f + kRadius;
    return {columns, halfWidth, kFirstRowHeight + rows * kSpacing + 100.0f};
}

template <class Place>
void PlaceGrid(int count, const Layout& layout, Place place) {
    for (int i = 0; i < count; ++i) {
        int column = i % layout.columns;
        int row = i / layout.columns;
        float x = -layout.halfWidth + kRadius + kSpacing * 0.5f + column * kSpacing;
        // Alternate rows are offset a little so the pile does not stand in
        // perfect columns.
        if (row % 2 == 1) x += 1.0f;
        place(x, kFirstRowHeight + row * kSpacing);
    }
}

class BenchBody : public RigidBody {
public:
    explicit BenchBody(GameEngine& engine) : RigidBody(engine) { m_flags |= ObjectFlags::Solid; }
};
// It moves as every body moves (the compiler checks), so it is registered as
// the game's plain kinds are.
[[maybe_unused]] const bool kBenchBodyMovesPlainly = (RigidBody::RegisterPlainMotion<BenchBody>(), true);

class OurWorld {
public:
    explicit OurWorld(int count) : m_physics(m_engine.GetPhysics()) {
        m_physics.Init();
        auto gravity = MakeMessage<MsgSetGravity>();
        gravity.x = 0.0f;
        gravity.y = kGravity;
        m_engine.Bus().Broadcast(gravity);

        Layout layout = LayoutFor(count);
        float w = layout.halfWidth;
        float h = layout.wallHeight;
        // Normals point into the box: up for the ground, inward for the walls.
        AddStaticLine(Vector3(-w, 0, 0), Vector3(w, 0, 0));
        AddStaticLine(Vector3(-w, h, 0), Vector3(-w, 0, 0));
        AddStaticLine(Vector3(w, 0, 0), Vector3(w, h, 0));
        PlaceGrid(count, layout, [this](float x, float y) { AddCircle(x, y); });
    }

    void Step() { m_physics.Update(kStep); }
    std::size_t Contacts() const { return m_physics.LastContactCount(); }
    // The processor time the resolver's own thread spent on passes so far.
    double SideSeconds() const { return m_physics.Resolver().SideProcessorSeconds(); }

private:
    BenchBody& Announce() {
        m_bodies.push_back(std::make_unique<BenchBody>(m_engine));
        BenchBody& body = *m_bodies.back();
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = &body;
        m_engine.Bus().Broadcast(created);
        return body;
    }

    void AddStaticLine(const Vector3& begin, const Vector3& end) {
        BenchBody& body = Announce();
        body.m_static = true;
        Vector3 middle = (begin + end) * 0.5f;
        body.SetPosition(middle.x, middle.y, 0, 0);
        body.SetSize(std::fabs(end.x - begin.x) * 0.5f + 1.0f, std::fabs(end.y - begin.y) * 0.5f + 1.0f, 1.0f);
        static_cast<LineShape*>(body.AddShape(ShapeKind::Line))->SetEndPoints(begin, end);
        body.Init();
        auto remove = MakeMessage<MsgRemoveGravity>();
        remove.body = &body;
        m_engine.Bus().Broadcast(remove);
    }

    void AddCircle(float x, float y) {
        BenchBody& body = Announce();
        body.SetPosition(x, y, 0, 0);
        body.SetSize(kRadius, kRadius, kRadius);
        auto* circle = static_cast<CircleShape*>(body.AddShape(ShapeKind::Circle));
        circle->SetPosition(body.m_position);
        circle->m_radius = kRadius;
        body.m_inverseMass = 1.0f;
        body.Init();
    }

    GameEngine m_engine;
    Physics& m_physics;
    std::vector<std::unique_ptr<BenchBody>> m_bodies;
};

#ifdef ZEPALUNE_HAVE_BOX2D
class Box2DWorld {
public:
    explicit Box2DWorld(int count) : m_world(b2Vec2(0.0f, kGravity * kBox2DScale)) {
        m_world.SetAllowSleeping(false);
        m_world.SetContinuousPhysics(false);
        Layout layout = LayoutFor(count);
        float w = layout.halfWidth * kBox2DScale;
        float h = layout.wallHeight * kBox2DScale;
        b2BodyDef groundDef;
        b2Body* ground = m_world.CreateBody(&groundDef);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-w, 0), b2Vec2(w, 0));
        ground->CreateFixture(&edge, 0.0f);
        edge.SetTwoSided(b2Vec2(-w, 0), b2Vec2(-w, h));
        ground->CreateFixture(&edge, 0.0f);
        edge.SetTwoSided(b2Vec2(w, 0), b2Vec2(w, h));
        ground->CreateFixture(&edge, 0.0f);

        b2CircleShape circle;
        circle.m_radius = kRadius * kBox2DScale;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.0f;
        fixture.restitution = 0.0f;
        PlaceGrid(count, layout, [&](float x, float y) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(x * kBox2DScale, y * kBox2DScale);
            def.allowSleep = false;
            def.bullet = false;
            m_world.CreateBody(&def)->CreateFixture(&fixture);
        });
    }

    void Step() { m_world.Step(kStep, 8, 3); }
    std::size_t Contacts() const {
        std::size_t touching = 0;
        for (const b2Contact* c = m_world.GetContactList(); c != nullptr; c = c->GetNext()) {
            if (c->IsTouching()) ++touching;
        }
        return touching;
    }
    // Box2D steps on the caller's thread alone.
    double SideSeconds() const { return 0.0; }

private:
    b2World m_world;
};
#endif

// A world that has come to rest, built once per engine and N and reused by
// every run of the pile benchmark.
template <class World>
World& RestingWorld(int count) {
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& world = worlds[count];
    if (!world) {
        world = std::make_unique<World>(count);
        Layout layout = LayoutFor(count);
        int rows = (count + layout.columns - 1) / layout.columns;
        // Long enough for the top row to land and the pile to settle.
        int settleSteps = 250 + rows * 6;
        for (int i = 0; i < settleSteps; ++i) world->Step();
    }
    return *world;
}

template <class World>
void FreeFall(benchmark::State& state, int count) {
    double contacts = 0.0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(count);
        state.ResumeTiming();
        for (int i = 0; i < kFreeFallSteps; ++i) world->Step();
        state.PauseTiming();
        contacts += static_cast<double>(world->Contacts());
        steps += kFreeFallSteps;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["contacts"] = contacts / static_cast<double>(state.iterations());
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["ms_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Time per step of one engine over a run's blocks of the resting pile.
struct BlockTimes {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    // At the end of the last block.
    double contacts = 0.0;
};

// The processor time counts every thread of the step.
template <class World>
void StepBlock(World& world, BlockTimes& times) {
    const double sideBefore = world.SideSeconds();
    TimeBlock(times.seconds, times.cpuSeconds, [&world] {
        for (int i = 0; i < kPileSteps; ++i) world.Step();
    });
    times.cpuSeconds += world.SideSeconds() - sideBefore;
    times.contacts = static_cast<double>(world.Contacts());
}

#ifdef ZEPALUNE_HAVE_BOX2D
struct PairResult {
    BlockTimes ours;
    BlockTimes box2d;
    double steps = 0.0;
};
// N -> the last pair run's result.
std::map<int, PairResult>& PairResults() {
    static std::map<int, PairResult> results;
    return results;
}

// Both engines' resting piles stepped in alternate blocks of the same
// length. This machine's speed changes from one second to the next, and a
// change falls on both engines alike here, where separate runs of the two
// could each catch a different speed.
void PilePair(benchmark::State& state, int count) {
    OurWorld& ours = RestingWorld<OurWorld>(count);
    Box2DWorld& box2d = RestingWorld<Box2DWorld>(count);
    PairResult result;
    for (auto _ : state) {
        StepBlock(ours, result.ours);
        StepBlock(box2d, result.box2d);
        result.steps += kPileSteps;
    }
    state.counters["ours_ms_per_step"] = result.ours.seconds / result.steps * 1e3;
    state.counters["box2d_ms_per_step"] = result.box2d.seconds / result.steps * 1e3;
    PairResults()[count] = result;
}
#else
// Our pile alone, where there is no Box2D to compare it with.
void Pile(benchmark::State& state, int count) {
    OurWorld& world = RestingWorld<OurWorld>(count);
    BlockTimes times;
    std::int64_t steps = 0;
    for (auto _ : state) {
        StepBlock(world, times);
        steps += kPileSteps;
    }
    state.counters["contacts"] = times.contacts;
    state.counters["steps"] = static_cast<double>(steps);
}
#endif

// Collects the time per step of every run and prints, after the usual table,
// our step time as a multiple of Box2D's for each phase and N.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto steps = run.counters.find("steps");
            auto contacts = run.counters.find("contacts");
            if (steps == run.counters.end() || steps->second.value <= 0.0) continue;
            double seconds = run.real_accumulated_time;
            m_results[run.benchmark_name()] = {seconds / steps->second.value * 1e3,
                                               run.cpu_accumulated_time / steps->second.value * 1e3,
                                               contacts != run.counters.end() ? contacts->second.value : 0.0};
        }
    }

    void PrintRatios() const {
        std::printf("\nStep time, ours against Box2D (ms per step; contacts at the end of the timed steps)\n");
        std::printf("%-9s %6s %12s %12s %10s %10s %8s %9s\n", "phase", "N", "ours", "box2d", "ours cts", "b2 cts",
                    "ratio", "cpu ratio");
        for (const char* phase : {"FreeFall", "Pile"}) {
            for (int count : {100, 500, 1000, 2000}) {
                std::string key = std::string("/") + phase + "/" + std::to_string(count) + "/";
                auto ours = Find("/Zepalune" + key);
                auto box2d = Find("/Box2D" + key);
#ifdef ZEPALUNE_HAVE_BOX2D
                // A pile measured in alternate blocks is shown as measured so.
                auto pair = PairResults().find(count);
                Result pairOurs, pairBox2D;
                if (std::string(phase) == "Pile" && pair != PairResults().end() && pair->second.steps > 0.0) {
                    const PairResult& blocks = pair->second;
                    auto side = [&blocks](const BlockTimes& measured) {
                        return Result{measured.seconds / blocks.steps * 1e3, measured.cpuSeconds / blocks.steps * 1e3,
                                      measured.contacts};
                    };
                    pairOurs = side(blocks.ours);
                    pairBox2D = side(blocks.box2d);
                    ours = &pairOurs;
                    box2d = &pairBox2D;
                }
#endif
                if (ours == nullptr) continue;
                if (box2d == nullptr) {
                    std::printf("%-9s %6d %12.4f %12s %10.0f %10s %8s\n", phase, count, ours->msPerStep, "-",
                                ours->contacts, "-", "-");
                    continue;
                }
                std::printf("%-9s %6d %12.4f %12.4f %10.0f %10.0f %8.1f %9.1f\n", phase, count, ours->msPerStep,
                            box2d->msPerStep, ours->contacts, box2d->contacts, ours->msPerStep / box2d->msPerStep,
                            ours->cpuMsPerStep / box2d->cpuMsPerStep);
            }
        }
    }

private:
    struct Result {
        double msPerStep;
        // The stepping thread's processor time, steadier than the wall clock
        // on a loaded machine.
        double cpuMsPerStep;
        double contacts;
    };
    const Result* Find(const std::string& key) const {
        for (const auto& [name, result] : m_results) {
            if (name.find(key) != std::string::npos) return &result;
        }
        return nullptr;
    }
    std::map<std::string, Result> m_results;
};

void RegisterAll() {
    for (int count : {100, 500, 1000, 2000}) {
        // Few iterations: a step of the largest pile takes long, and each
        // iteration is many steps already.
        int iterations = count >= 1000 ? 2 : 5;
        benchmark::RegisterBenchmark(("Step/Zepalune/FreeFall/" + std::to_string(count)).c_str(), FreeFall<OurWorld>, count)
            ->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef ZEPALUNE_HAVE_BOX2D
        benchmark::RegisterBenchmark(("Step/Box2D/FreeFall/" + std::to_string(count)).c_str(), FreeFall<Box2DWorld>, count)
            ->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
#ifdef ZEPALUNE_HAVE_BOX2D
        // More iterations than free fall's: each pair of blocks is one
        // sample of the ratio.
        benchmark::RegisterBenchmark(("Step/Pair/Pile/" + std::to_string(count)).c_str(), PilePair, count)
            ->Iterations(count >= 1000 ? 4 : 10)->Unit(benchmark::kMillisecond)->UseRealTime();
#else
        benchmark::RegisterBenchmark(("Step/Zepalune/Pile/" + std::to_string(count)).c_str(), Pile, count)
            ->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    rope_bench::Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    rope_bench::PrintRatios();
    benchmark::Shutdown();
    return 0;
}

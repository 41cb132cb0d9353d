#pragma once

// A rope of M masses (M = 25, 100, 400) hanging from a pinned end, released
// level and swinging down onto a ground line, stepped at 0.016 s under
// gravity -100.8: our Rope (masses joined by rods, kept in 25 relaxation
// passes, self-collisions ignored) against the same chain of Box2D circles
// joined by rigid distance joints (in metres, 1 unit = 0.1 m; one collision
// group so the chain never hits itself, as ours does not; 8 velocity and 3
// position iterations; no sleeping, no continuous collision). Only the steps
// are timed. Included by the physics benchmark program, which registers these
// runs and prints their ratios after its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "BenchClock.h"
#include "engine/GameEngine.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectType.h"
#include "physics/LineShape.h"
#include "physics/Physics.h"
#include "physics/RigidBody.h"
#include "physics/Rope.h"

#ifdef ZEPALUNE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace rope_bench {

constexpr float kLinkLength = 5.0f;
constexpr float kMassRadius = 1.5f;
constexpr float kGravity = -100.8f;
constexpr float kStep = 0.016f;
constexpr float kBox2DScale = 0.1f;
// Long enough for the rope to swing down, strike the ground, wrap on it and
// come to rest (the longest rope lands last, by about step 320).
constexpr int kSteps = 400;
// The contacts are averaged over these last steps, when every rope rests.
constexpr int kRestSteps = 50;
// Both engines' lowest masses rest this close (units) to count as the same
// height.
constexpr double kSameHeight = 1.0;
constexpr int kCounts[] = {25, 100, 400};
// Half the thickness of Box2D's ground, in metres.
constexpr float kSlabHalfHeight = 5.0f;

// The ground lies half a rope length below the pin, so the swinging rope
// strikes it on its way down.
inline float GroundHeight(int masses) { return -0.5f * kLinkLength * static_cast<float>(masses - 1); }
inline float GroundHalfWidth(int masses) { return 2.0f * kLinkLength * static_cast<float>(masses); }

class Ground : public RigidBody {
public:
    explicit Ground(GameEngine& engine) : RigidBody(engine) { m_flags |= ObjectFlags::Solid; }
};

class OurRope {
public:
    explicit OurRope(int masses) : m_physics(m_engine.GetPhysics()) {
        m_engine.GetObjectManager().Init();
        m_physics.Init();
        auto gravity = MakeMessage<MsgSetGravity>();
        gravity.y = kGravity;
        m_engine.Bus().Broadcast(gravity);

        m_ground = std::make_unique<Ground>(m_engine);
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = m_ground.get();
        m_engine.Bus().Broadcast(created);
        const float y = GroundHeight(masses);
        const float w = GroundHalfWidth(masses);
        m_ground->m_static = true;
        m_ground->SetPosition(0.0f, y, 0.0f, 0.0f);
        m_ground->SetSize(w + 1.0f, 1.0f, 1.0f);
        static_cast<LineShape*>(m_ground->AddShape(ShapeKind::Line))->SetEndPoints({-w, y, 0}, {w, y, 0});
        m_ground->Init();
        m_ground->RemoveGravity();

        auto create = MakeMessage<MsgCreateObject>();
        create.type = ObjectType::Rope;
        m_engine.Bus().Broadcast(create);
        m_rope = static_cast<Rope*>(create.object);
        m_rope->m_segmentLength = kLinkLength;
        m_rope->Build(0.0f, 0.0f, 0.0f, kLinkLength * static_cast<float>(masses - 1) + 0.5f, 0.0f, 0.0f);
        m_rope->GetMass(0)->m_inverseMass = 0.0f;
    }

    ~OurRope() {
        m_engine.GetObjectManager().Shutdown();
        // The ground is ours, not the manager's: Physics lets go of it first.
        auto killed = MakeMessage<MsgObjectKilled>();
        killed.object = m_ground.get();
        m_engine.Bus().Broadcast(killed);
    }

    void Step() { m_physics.Update(kStep); }
    std::size_t Contacts() const { return m_physics.LastContactCount(); }
    float LowestY() const {
        float lowest = 0.0f;
        for (uint32_t i = 0; i <= m_rope->LinkCount(); ++i) lowest = std::min(lowest, m_rope->GetMass(i)->m_position.y);
        return lowest;
    }

private:
    GameEngine m_engine;
    Physics& m_physics;
    std::unique_ptr<Ground> m_ground;
    Rope* m_rope = nullptr;
};

#ifdef ZEPALUNE_HAVE_BOX2D
class Box2DRope {
public:
    explicit Box2DRope(int masses) : m_world(b2Vec2(0.0f, kGravity * kBox2DScale)) {
        m_world.SetAllowSleeping(false);
        m_world.SetContinuousPhysics(false);
        const float y = GroundHeight(masses) * kBox2DScale;
        const float w = GroundHalfWidth(masses) * kBox2DScale;
        b2BodyDef groundDef;
        b2Body* ground = m_world.CreateBody(&groundDef);
        // A thick slab whose top is the ground line: a fast thin circle
        // would pass through a bare edge without continuous collision.
        b2PolygonShape slab;
        slab.SetAsBox(w, kSlabHalfHeight, b2Vec2(0.0f, y - kSlabHalfHeight), 0.0f);
        ground->CreateFixture(&slab, 0.0f);

        b2CircleShape circle;
        circle.m_radius = kMassRadius * kBox2DScale;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.0f;
        fixture.restitution = 0.0f;
        // One negative group: the chain's own circles never collide.
        fixture.filter.groupIndex = -1;
        b2Body* previous = nullptr;
        for (int i = 0; i < masses; ++i) {
            b2BodyDef def;
            // The pinned end is a body that does not move, as a mass of
            // inverse mass 0 is.
            def.type = i == 0 ? b2_staticBody : b2_dynamicBody;
            def.position.Set(i * kLinkLength * kBox2DScale, 0.0f);
            def.allowSleep = false;
            b2Body* body = m_world.CreateBody(&def);
            body->CreateFixture(&fixture);
            if (previous != nullptr) {
                b2DistanceJointDef joint;
                joint.Initialize(previous, body, previous->GetPosition(), body->GetPosition());
                joint.stiffness = 0.0f;
                joint.damping = 0.0f;
                joint.collideConnected = false;
                m_world.CreateJoint(&joint);
            }
            previous = body;
        }
    }

    void Step() { m_world.Step(kStep, 8, 3); }
    std::size_t Contacts() const {
        std::size_t touching = 0;
        for (const b2Contact* c = m_world.GetContactList(); c != nullptr; c = c->GetNext()) {
            if (c->IsTouching()) ++touching;
        }
        return touching;
    }
    float LowestY() const {
        float lowest = 0.0f;
        for (const b2Body* b = m_world.GetBodyList(); b != nullptr; b = b->GetNext()) {
            lowest = std::min(lowest, b->GetPosition().y / kBox2DScale);
        }
        return lowest;
    }

private:
    b2World m_world;
};
#endif

struct Result {
    double msPerStep = 0.0;
    // The stepping thread's processor time: on a loaded machine the wall
    // clock also counts the time other programs held the core.
    double cpuMsPerStep = 0.0;
    double contacts = 0.0;
    double lowest = 0.0;
};

// {engine name, M} -> the last run's result.
inline std::map<std::pair<std::string, int>, Result>& Results() {
    static std::map<std::pair<std::string, int>, Result> results;
    return results;
}

template <class World>
void Swing(benchmark::State& state, const char* engineName, int masses) {
    Result result;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(masses);
        state.ResumeTiming();
        std::size_t restContacts = 0;
        TimeBlock(seconds, cpuSeconds, [&] {
            for (int i = 0; i < kSteps; ++i) {
                world->Step();
                if (i >= kSteps - kRestSteps) restContacts += world->Contacts();
            }
        });
        state.PauseTiming();
        steps += kSteps;
        result.contacts = static_cast<double>(restContacts) / kRestSteps;
        result.lowest = world->LowestY();
        world.reset();
        state.ResumeTiming();
    }
    result.msPerStep = seconds / static_cast<double>(steps) * 1e3;
    result.cpuMsPerStep = cpuSeconds / static_cast<double>(steps) * 1e3;
    state.counters["ms_per_step"] = result.msPerStep;
    state.counters["contacts"] = result.contacts;
    state.counters["lowest_y"] = result.lowest;
    Results()[{engineName, masses}] = result;
}

inline void Register() {
    for (int masses : kCounts) {
        const int iterations = masses >= 400 ? 2 : 5;
        benchmark::RegisterBenchmark(("Rope/Zepalune/" + std::to_string(masses)).c_str(),
                                     [masses](benchmark::State& state) { Swing<OurRope>(state, "ours", masses); })
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
#ifdef ZEPALUNE_HAVE_BOX2D
        benchmark::RegisterBenchmark(("Rope/Box2D/" + std::to_string(masses)).c_str(),
                                     [masses](benchmark::State& state) { Swing<Box2DRope>(state, "box2d", masses); })
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
#endif
    }
}

inline void PrintRatios() {
    if (Results().empty()) return;
    std::printf("\nRope step time, ours against Box2D distance joints (ms per step over %d steps; contacts a step\n"
                "over the last %d, lowest mass at the end, and whether both rest within %.1f of each other)\n",
                kSteps, kRestSteps, kSameHeight);
    std::printf("%6s %12s %12s %9s %9s %10s %10s %6s %8s %9s\n", "M", "ours", "box2d", "ours cts", "b2 cts",
                "ours low", "b2 low", "same", "ratio", "cpu ratio");
    for (int masses : kCounts) {
        auto ours = Results().find({"ours", masses});
        if (ours == Results().end()) continue;
        auto box2d = Results().find({"box2d", masses});
        if (box2d == Results().end()) {
            std::printf("%6d %12.4f %12s %9.1f %9s %10.1f %10s %6s %8s\n", masses, ours->second.msPerStep, "-",
                        ours->second.contacts, "-", ours->second.lowest, "-", "-", "-");
            continue;
        }
        bool same = std::fabs(ours->second.lowest - box2d->second.lowest) <= kSameHeight;
        std::printf("%6d %12.4f %12.4f %9.1f %9.1f %10.1f %10.1f %6s %8.2f %9.2f\n", masses, ours->second.msPerStep,
                    box2d->second.msPerStep, ours->second.contacts, box2d->second.contacts, ours->second.lowest,
                    box2d->second.lowest, same ? "yes" : "NO", ours->second.msPerStep / box2d->second.msPerStep,
                    ours->second.cpuMsPerStep / box2d->second.cpuMsPerStep);
    }
}

}  // namespace rope_bench

#pragma once

// Ropes of M masses (one rope of 25, 100 or 400; four ropes of 100 side by
// side) hanging each from a pinned end, released level and swinging down
// until they come to rest, stepped at 0.016 s under gravity -100.8: our Rope
// (masses joined by rods, kept in 25 relaxation passes, self-collisions
// ignored) against the same chain of Box2D circles joined by rigid distance
// joints (in metres, 1 unit = 0.1 m; one collision group per rope so a chain
// never hits itself, as ours does not; 8 velocity and 3 position iterations;
// no sleeping, no continuous collision). Both damp every mass alike (ours by
// 0.99 a step, Box2D's linear damping to the same), so both come to rest,
// hanging below their pins over a ground line they do not reach. Every step
// is timed. Included by the physics benchmark program, which registers these
// runs and prints their ratios after its own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
// The damping factor of every mass a step, and Box2D's linear damping that
// gives the same: v / (1 + dt c) = 0.99 v.
constexpr float kDamping = 0.99f;
constexpr float kBox2DDamping = (1.0f / kDamping - 1.0f) / kStep;
// Long enough for the longest rope to swing down and come to rest.
constexpr int kSteps = 3600;
// Both engines' ropes are at rest below this mean speed of their masses
// (units a second), each mass's speed being how far it moved in the last
// step: the rods put a hanging mass back in its place at every step while
// its velocity still holds that step's fall (its move uses the velocity from
// before the step), so what the velocity reads is not how the rope moves.
constexpr double kRestSpeed = 1.0;
// Both end masses rest this close across, in units plus a part of the
// rope's length, to count as the same place; and this close up and down, where
// a rope of many links stretches under its own weight in either engine
// (Box2D's joints more).
constexpr double kSamePlace = 1.0;
constexpr double kSameAcross = 0.02;
constexpr double kSameAlong = 0.1;
// Ropes pinned this far apart never touch.
constexpr float kRopeGap = 100.0f;
// Half the thickness of Box2D's ground, in metres.
constexpr float kSlabHalfHeight = 5.0f;

struct Setup {
    const char* name;
    int ropes;
    int masses;
};
constexpr Setup kSetups[] = {{"Rope", 1, 25}, {"Rope", 1, 100}, {"Rope", 1, 400}, {"Ropes4", 4, 100}};

inline float RopeLength(int masses) { return kLinkLength * static_cast<float>(masses - 1); }
inline float PinX(int rope, int masses) { return static_cast<float>(rope) * (RopeLength(masses) + kRopeGap); }
// The ground lies below what a hanging rope reaches, even stretched.
inline float GroundHeight(int masses) { return -1.2f * RopeLength(masses); }
inline float GroundHalfWidth(const Setup& setup) {
    return PinX(setup.ropes, setup.masses) + 2.0f * RopeLength(setup.masses);
}

// Where each rope's end mass rests, and the mean speed of every mass.
struct RopeState {
    std::vector<std::pair<float, float>> ends;
    double meanSpeed = 0.0;
};

class Ground : public RigidBody {
public:
    explicit Ground(GameEngine& engine) : RigidBody(engine) { m_flags |= ObjectFlags::Solid; }
};

class OurRopes {
public:
    explicit OurRopes(const Setup& setup) : m_physics(m_engine.GetPhysics()) {
        m_engine.GetObjectManager().Init();
        m_physics.Init();
        auto gravity = MakeMessage<MsgSetGravity>();
        gravity.y = kGravity;
        m_engine.Bus().Broadcast(gravity);

        m_ground = std::make_unique<Ground>(m_engine);
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = m_ground.get();
        m_engine.Bus().Broadcast(created);
        const float y = GroundHeight(setup.masses);
        const float w = GroundHalfWidth(setup);
        m_ground->m_static = true;
        m_ground->SetPosition(0.0f, y, 0.0f, 0.0f);
        m_ground->SetSize(w + 1.0f, 1.0f, 1.0f);
        static_cast<LineShape*>(m_ground->AddShape(ShapeKind::Line))->SetEndPoints({-w, y, 0}, {w, y, 0});
        m_ground->Init();
        m_ground->RemoveGravity();

        for (int r = 0; r < setup.ropes; ++r) {
            auto create = MakeMessage<MsgCreateObject>();
            create.type = ObjectType::Rope;
            m_engine.Bus().Broadcast(create);
            auto* rope = static_cast<Rope*>(create.object);
            rope->m_segmentLength = kLinkLength;
            rope->Build(PinX(r, setup.masses), 0.0f, 0.0f, RopeLength(setup.masses) + 0.5f, 0.0f, 0.0f);
            rope->GetMass(0)->m_inverseMass = 0.0f;
            rope->SetDamping(kDamping);
            m_ropes.push_back(rope);
        }
    }

    ~OurRopes() {
        m_engine.GetObjectManager().Shutdown();
        // The ground is ours, not the manager's: Physics lets go of it first.
        auto killed = MakeMessage<MsgObjectKilled>();
        killed.object = m_ground.get();
        m_engine.Bus().Broadcast(killed);
    }

    void Step() { m_physics.Update(kStep); }
    // Notes where every mass is, for the speeds Read gives.
    void Mark() {
        m_marked.clear();
        for (const Rope* rope : m_ropes) {
            for (uint32_t i = 0; i <= rope->LinkCount(); ++i) m_marked.push_back(rope->GetMass(i)->m_position.Xyz());
        }
    }
    RopeState Read() const {
        RopeState state;
        double speed = 0.0;
        std::size_t mass = 0;
        for (const Rope* rope : m_ropes) {
            for (uint32_t i = 0; i <= rope->LinkCount(); ++i, ++mass) {
                if (mass < m_marked.size()) speed += (rope->GetMass(i)->m_position.Xyz() - m_marked[mass]).Length() / kStep;
            }
            const RigidBody* end = rope->GetMass(rope->LinkCount());
            state.ends.emplace_back(end->m_position.x, end->m_position.y);
        }
        state.meanSpeed = mass > 0 ? speed / static_cast<double>(mass) : 0.0;
        return state;
    }

private:
    GameEngine m_engine;
    Physics& m_physics;
    std::unique_ptr<Ground> m_ground;
    std::vector<Rope*> m_ropes;
    std::vector<Vector3> m_marked;
};

#ifdef ZEPALUNE_HAVE_BOX2D
class Box2DRopes {
public:
    explicit Box2DRopes(const Setup& setup) : m_world(b2Vec2(0.0f, kGravity * kBox2DScale)) {
        m_world.SetAllowSleeping(false);
        m_world.SetContinuousPhysics(false);
        const float y = GroundHeight(setup.masses) * kBox2DScale;
        const float w = GroundHalfWidth(setup) * kBox2DScale;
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
        for (int r = 0; r < setup.ropes; ++r) {
            // One negative group a rope: its own circles never collide.
            fixture.filter.groupIndex = static_cast<int16>(-1 - r);
            b2Body* previous = nullptr;
            for (int i = 0; i < setup.masses; ++i) {
                b2BodyDef def;
                // The pinned end is a body that does not move, as a mass of
                // inverse mass 0 is.
                def.type = i == 0 ? b2_staticBody : b2_dynamicBody;
                def.position.Set((PinX(r, setup.masses) + static_cast<float>(i) * kLinkLength) * kBox2DScale, 0.0f);
                def.allowSleep = false;
                def.linearDamping = kBox2DDamping;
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
                m_masses.push_back(body);
                previous = body;
            }
            m_ends.push_back(previous);
        }
    }

    void Step() { m_world.Step(kStep, 8, 3); }
    void Mark() {
        m_marked.clear();
        for (const b2Body* body : m_masses) m_marked.push_back(body->GetPosition());
    }
    RopeState Read() const {
        RopeState state;
        double speed = 0.0;
        for (std::size_t i = 0; i < m_masses.size() && i < m_marked.size(); ++i) {
            speed += (m_masses[i]->GetPosition() - m_marked[i]).Length() / kBox2DScale / kStep;
        }
        state.meanSpeed = m_masses.empty() ? 0.0 : speed / static_cast<double>(m_masses.size());
        for (const b2Body* end : m_ends) {
            state.ends.emplace_back(end->GetPosition().x / kBox2DScale, end->GetPosition().y / kBox2DScale);
        }
        return state;
    }

private:
    b2World m_world;
    std::vector<b2Body*> m_masses;
    std::vector<b2Body*> m_ends;
    std::vector<b2Vec2> m_marked;
};
#endif

struct Result {
    double msPerStep = 0.0;
    // The stepping thread's processor time: on a loaded machine the wall
    // clock also counts the time other programs held the core.
    double cpuMsPerStep = 0.0;
    RopeState state;
};

// {engine name, setup} -> the last run's result.
inline std::map<std::pair<std::string, int>, Result>& Results() {
    static std::map<std::pair<std::string, int>, Result> results;
    return results;
}

template <class World>
void Swing(benchmark::State& state, const char* engineName, int setupIndex) {
    const Setup& setup = kSetups[setupIndex];
    Result result;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(setup);
        state.ResumeTiming();
        TimeBlock(seconds, cpuSeconds, [&] {
            for (int i = 0; i < kSteps - 1; ++i) world->Step();
        });
        state.PauseTiming();
        world->Mark();
        state.ResumeTiming();
        TimeBlock(seconds, cpuSeconds, [&] { world->Step(); });
        state.PauseTiming();
        steps += kSteps;
        result.state = world->Read();
        world.reset();
        state.ResumeTiming();
    }
    result.msPerStep = seconds / static_cast<double>(steps) * 1e3;
    result.cpuMsPerStep = cpuSeconds / static_cast<double>(steps) * 1e3;
    state.counters["ms_per_step"] = result.msPerStep;
    Results()[{engineName, setupIndex}] = result;
}

inline std::string Label(const Setup& setup) {
    return std::string(setup.name) + "/" + std::to_string(setup.masses);
}

inline void Register() {
    for (int s = 0; s < static_cast<int>(std::size(kSetups)); ++s) {
        const Setup& setup = kSetups[s];
        const int iterations = setup.masses * setup.ropes >= 400 ? 2 : 5;
        benchmark::RegisterBenchmark(("Rope/Zepalune/" + Label(setup)).c_str(),
                                     [s](benchmark::State& state) { Swing<OurRopes>(state, "ours", s); })
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
#ifdef ZEPALUNE_HAVE_BOX2D
        benchmark::RegisterBenchmark(("Rope/Box2D/" + Label(setup)).c_str(),
                                     [s](benchmark::State& state) { Swing<Box2DRopes>(state, "box2d", s); })
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
#endif
    }
}

// Both at rest, every end mass of ours where Box2D's rests.
inline bool SameRest(const Setup& setup, const RopeState& ours, const RopeState& box2d) {
    if (ours.meanSpeed >= kRestSpeed || box2d.meanSpeed >= kRestSpeed) return false;
    if (ours.ends.size() != box2d.ends.size()) return false;
    const double length = RopeLength(setup.masses);
    for (std::size_t i = 0; i < ours.ends.size(); ++i) {
        if (std::fabs(ours.ends[i].first - box2d.ends[i].first) > kSamePlace + kSameAcross * length) return false;
        if (std::fabs(ours.ends[i].second - box2d.ends[i].second) > kSamePlace + kSameAlong * length) return false;
    }
    return true;
}

inline void PrintRatios() {
    if (Results().empty()) return;
    std::printf("\nRope step time, ours against Box2D distance joints (ms per step over %d steps: processor time of\n"
                "the stepping thread, wall clock beside), each engine's mean mass speed over the last step (units/s)\n"
                "and first end mass's resting place, and whether both rest with every end mass in the same place\n",
                kSteps);
    std::printf("%-7s %4s %9s %9s %6s %9s %9s %6s %7s %7s %17s %17s %4s\n", "scene", "M", "ours cpu", "b2 cpu",
                "ratio", "ours wall", "b2 wall", "ratio", "ours v", "b2 v", "ours end", "b2 end", "same");
    for (int s = 0; s < static_cast<int>(std::size(kSetups)); ++s) {
        const Setup& setup = kSetups[s];
        auto ours = Results().find({"ours", s});
        if (ours == Results().end()) continue;
        auto box2d = Results().find({"box2d", s});
        char end[64];
        const RopeState& o = ours->second.state;
        std::snprintf(end, sizeof end, "%.1f,%.1f", o.ends.empty() ? 0.0f : o.ends[0].first,
                      o.ends.empty() ? 0.0f : o.ends[0].second);
        if (box2d == Results().end()) {
            std::printf("%-7s %4d %9.4f %9s %6s %9.4f %9s %6s %7.2f %7s %17s %17s %4s\n", setup.name, setup.masses,
                        ours->second.cpuMsPerStep, "-", "-", ours->second.msPerStep, "-", "-", o.meanSpeed, "-", end,
                        "-", "-");
            continue;
        }
        const RopeState& b = box2d->second.state;
        char boxEnd[64];
        std::snprintf(boxEnd, sizeof boxEnd, "%.1f,%.1f", b.ends.empty() ? 0.0f : b.ends[0].first,
                      b.ends.empty() ? 0.0f : b.ends[0].second);
        std::printf("%-7s %4d %9.4f %9.4f %6.2f %9.4f %9.4f %6.2f %7.2f %7.2f %17s %17s %4s\n", setup.name,
                    setup.masses, ours->second.cpuMsPerStep, box2d->second.cpuMsPerStep,
                    ours->second.cpuMsPerStep / box2d->second.cpuMsPerStep, ours->second.msPerStep,
                    box2d->second.msPerStep, ours->second.msPerStep / box2d->second.msPerStep, o.meanSpeed,
                    b.meanSpeed, end, boxEnd, SameRest(setup, o, b) ? "yes" : "NO");
    }
}

}  // namespace rope_bench

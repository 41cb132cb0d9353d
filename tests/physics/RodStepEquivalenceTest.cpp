// The rod passes give the same states however they find their bodies and
// move them: after a number of steps a swinging rope striking a ground line,
// a rope grown from a body that moves in its own way, and a tumbling doll
// hash to the values the rod-by-rod solve gave (stored literals, computed
// before the passes were changed). A chain of plain masses, which the step
// integrates and solves by its own short paths, ends in the same state, to
// the bit, as the same chain of masses of a kind the step cannot take for
// plain, which go through their own integration, translation and rod solve.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameEngine.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectType.h"
#include "physics/ChainWaves.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "physics/Mass.h"
#include "physics/PhysicsObjectFixture.h"
#include "physics/RigidRectangle.h"
#include "physics/Rod.h"
#include "physics/RodConstraint.h"
#include "physics/Rope.h"
#include "physics/StepHash.h"

namespace {

class Ground : public RigidBody {
public:
    explicit Ground(GameEngine& engine) : RigidBody(engine) { m_flags |= ObjectFlags::Solid; }
};

// A body with its own translation: the rod solve must still go through it.
class CountingBody : public RigidBody {
public:
    explicit CountingBody(GameEngine& engine) : RigidBody(engine) { m_flags |= ObjectFlags::Solid; }
    void Translate(float dx, float dy, float dz) override {
        ++translations;
        // Moves half again as far in y, so a solve that skips this shows.
        RigidBody::Translate(dx, dy * 1.5f, dz);
    }
    int translations = 0;
};

class RodStepEquivalence : public OwnedBodiesFixture {
protected:
    void AddGround(float y, float halfWidth) {
        auto& ground = Own<Ground>();
        ground.m_static = true;
        ground.SetPosition(0.0f, y, -200.0f, 0.0f);
        ground.SetSize(halfWidth + 1.0f, 1.0f, 1.0f);
        static_cast<LineShape*>(ground.AddShape(ShapeKind::Line))
            ->SetEndPoints({-halfWidth, y, -200.0f}, {halfWidth, y, -200.0f});
        ground.Init();
        ground.RemoveGravity();
    }

    Rope* AddPinnedRope(float x, float y, uint32_t links) {
        auto* rope = CreateAs<Rope>(ObjectType::Rope);
        rope->m_segmentLength = 5.0f;
        rope->Build(x, y, -200.0f, 5.0f * static_cast<float>(links) + 0.5f, 0.0f, 0.0f);
        rope->GetMass(0)->m_inverseMass = 0.0f;
        return rope;
    }

    void Remember(const Rope& rope) {
        for (uint32_t i = 0; i <= rope.LinkCount(); ++i) m_hashed.push_back(rope.GetMass(i));
    }

    uint64_t StateHash() const { return StepHash().AddAll(m_hashed).Value(); }

    std::vector<const RigidBody*> m_hashed;
};

constexpr uint64_t kSwingingRopeHash = 7240347496113099007ull;
// Taken again when two bodies came to keep a hair of their overlap.
constexpr uint64_t kGrownRopeAndDollHash = 13680133779970155510ull;

TEST_F(RodStepEquivalence, SwingingRopeOnTheGroundMatchesTheStoredHash) {
    AddGround(-60.0f, 200.0f);
    Rope* rope = AddPinnedRope(0.0f, 0.0f, 30);
    ASSERT_EQ(rope->LinkCount(), 30u);
    Remember(*rope);
    Step(150);
    EXPECT_EQ(StateHash(), kSwingingRopeHash);
}

TEST_F(RodStepEquivalence, RopeFromABodyOfItsOwnAndADollMatchTheStoredHash) {
    AddGround(-80.0f, 300.0f);
    auto& start = Own<CountingBody>();
    start.SetPosition(-100.0f, 0.0f, -200.0f, 0.0f);
    start.SetSize(2.0f, 2.0f, 2.0f);
    start.Init();
    start.m_inverseMass = 2.0f;
    auto* rope = CreateAs<Rope>(ObjectType::Rope);
    for (int i = 0; i < 12; ++i) rope->AppendSegment(&start, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(rope->LinkCount(), 12u);
    Remember(*rope);
    m_hashed.push_back(&start);

    auto* doll = CreateAs<RigidRectangle>(ObjectType::RigidRectangle);
    doll->Assemble(60.0f, 0.0f, -200.0f, 1.0f, 20.0f, 10.0f);
    for (uint32_t i = 0; i < doll->PointCount(); ++i) m_hashed.push_back(doll->PointMass(static_cast<int>(i)));

    start.translations = 0;
    Step(150);
    // The rod moves it at every pass, through its own translation.
    EXPECT_GE(start.translations, 150 * Physics::kConstraintPasses);
    EXPECT_EQ(StateHash(), kGrownRopeAndDollHash);
}

// A mass of another kind: nothing differs but its type, so the step takes
// the general paths for it.
class TwinMass : public Mass {
public:
    using Mass::Mass;
};

// What sets one mass of a chain apart: its circle set off its centre (which
// the rods must move apart from the mass) and its rods' anchor too, with the
// second mass pinned as the first is (so the rod between them has nothing to
// share out); or a second circle besides its own.
enum class Oddity { None, SetOff, TwoCircles };

// A chain of masses on rods, pinned at one end, in a world of its own, swung
// onto a ground line; some masses spin and one is pushed, so that every part
// of a body's step (the turn included) takes part.
template <class Kind>
class ChainWorld {
public:
    // Some rods of a chain with mixed limits stop after fewer passes. More
    // chains than one hang side by side, far enough apart never to touch,
    // each a mass longer than the one before.
    ChainWorld(int masses, bool mixedLimits, Oddity oddity, int chains = 1) {
        m_engine.GetObjectManager().Init();
        m_engine.GetPhysics().Init();
        auto gravity = MakeMessage<MsgSetGravity>();
        gravity.y = -100.8f;
        m_engine.Bus().Broadcast(gravity);

        m_ground = std::make_unique<Ground>(m_engine);
        Announce(*m_ground);
        m_ground->m_static = true;
        m_ground->SetPosition(0.0f, -40.0f, -200.0f, 0.0f);
        m_ground->SetSize(3001.0f, 1.0f, 1.0f);
        static_cast<LineShape*>(m_ground->AddShape(ShapeKind::Line))
            ->SetEndPoints({-300.0f, -40.0f, -200.0f}, {3000.0f, -40.0f, -200.0f});
        m_ground->Init();
        m_ground->RemoveGravity();

        for (int chain = 0; chain < chains; ++chain) {
            const std::size_t first = m_masses.size();
            const int count = masses + chain;
            const float left = 700.0f * static_cast<float>(chain);
            for (int i = 0; i < count; ++i) {
                m_masses.push_back(std::make_unique<Kind>(m_engine));
                Mass& mass = *m_masses.back();
                Announce(mass);
                // The first sits at x = -0, so zeros of both signs go through
                // the turns and the rods.
                mass.SetPosition(i == 0 && chain == 0 ? -0.0f : left + 5.0f * static_cast<float>(i), 0.0f, -200.0f,
                                 0.0f);
                mass.SetWidth(3.0f);
                mass.SetHeight(3.0f);
                mass.Init();
                if (i % 3 == 1) mass.m_angularVelocity = 37.5f * static_cast<float>(i);
                if (i == count / 2) mass.m_angularAcceleration = 2.0f;
                if (i > 0) {
                    auto create = MakeMessage<MsgCreateObject>();
                    create.type = ObjectType::Rod;
                    m_engine.Bus().Broadcast(create);
                    auto* rod = static_cast<Rod*>(create.object);
                    rod->Attach(m_masses[first + i - 1].get(), &mass, 0.0f);
                    if (mixedLimits && i % 3 != 0) rod->m_constraint->m_passLimit = i % 3 == 1 ? 1 : 7 + i % 5;
                }
            }
            Mass& odd = *m_masses[first + static_cast<std::size_t>(count) / 2];
            if (oddity == Oddity::SetOff) {
                odd.m_shapes.front()->SetPosition(odd.m_position + Vector4(0.75f, -0.5f, 0.0f, 0.0f));
                odd.m_rodAnchor = Vector3(0.5f, 0.25f, 0.0f);
            } else if (oddity == Oddity::TwoCircles) {
                auto* second = static_cast<CircleShape*>(odd.AddShape(ShapeKind::Circle));
                second->SetPosition(odd.m_position + Vector4(-1.0f, 0.25f, 0.0f, 0.0f));
                second->m_radius = 1.0f;
            }
            m_masses[first]->m_inverseMass = 0.0f;
            if (oddity == Oddity::SetOff && count > 2) m_masses[first + 1]->m_inverseMass = 0.0f;
            m_masses.back()->m_inverseMass = 7.0f;
            m_masses.back()->m_torque = 3.0f;
            m_masses.back()->m_inverseInertia = 0.5f;
        }
    }

    ~ChainWorld() {
        m_engine.GetObjectManager().Shutdown();
        for (auto& mass : m_masses) Forget(*mass);
        Forget(*m_ground);
    }

    void Step(int steps) {
        for (int i = 0; i < steps; ++i) {
            m_masses[m_masses.size() / 3]->AddForce(40.0f, 300.0f, 0.0f);
            m_engine.GetPhysics().Update(Physics::kStep);
        }
    }

    // Every float of every mass's step state and of its shapes, as bits.
    std::vector<uint32_t> State() const {
        StateBits bits;
        for (const auto& mass : m_masses) {
            bits.AddMotion(*mass);
            for (const Shape* shape : mass->m_shapes) bits.AddPose(*shape);
        }
        return bits.Bits();
    }

private:
    void Announce(Object& object) {
        auto created = MakeMessage<MsgObjectCreated>();
        created.object = &object;
        m_engine.Bus().Broadcast(created);
    }
    void Forget(Object& object) {
        auto killed = MakeMessage<MsgObjectKilled>();
        killed.object = &object;
        m_engine.Bus().Broadcast(killed);
    }

    GameEngine m_engine;
    std::unique_ptr<Ground> m_ground;
    std::vector<std::unique_ptr<Mass>> m_masses;
};

// The plain chain's rods are solved in waves across the passes, four or eight
// at a time from packed lists (or one at a time for a mass of two circles), the
// general chain's pass by pass; chains that share no body, one after the
// other. Every chain long enough to reach the ground strikes it by the 61st
// step, and both are compared every 40 steps to the 120th: 60 steps and more
// of swinging on the ground, where further steps take the same paths again.
TEST(PlainMassStep, AChainOfPlainMassesEndsAsTheGeneralPathsLeaveIt) {
    struct KeepLanes {
        ~KeepLanes() { ChainWaves::s_wideLanes = true; }
    } keepLanes;
    // Eight lanes where the processor has AVX2, then four on every processor
    // (the same waves: a few chains show a lane that rounds apart).
    for (bool wideLanes : {true, false}) {
        ChainWaves::s_wideLanes = wideLanes;
        for (Oddity oddity : {Oddity::None, Oddity::SetOff, Oddity::TwoCircles}) {
            for (bool mixedLimits : {false, true}) {
                for (int masses : {2, 3, 9, 25, 58}) {
                    for (int chains : {1, 3}) {
                        if (!wideLanes && (oddity != Oddity::None || chains != 3 || masses < 9)) continue;
                        ChainWorld<Mass> plain(masses, mixedLimits, oddity, chains);
                        ChainWorld<TwinMass> general(masses, mixedLimits, oddity, chains);
                        const auto name = ::testing::Message()
                                          << masses << " masses, oddity " << static_cast<int>(oddity)
                                          << ", mixed limits " << mixedLimits << ", chains " << chains
                                          << ", wide lanes " << wideLanes;
                        ASSERT_EQ(plain.State(), general.State()) << name << ", before the first step";
                        for (int stretch = 1; stretch <= 3; ++stretch) {
                            plain.Step(40);
                            general.Step(40);
                            ASSERT_EQ(plain.State(), general.State()) << name << ", after " << 40 * stretch << " steps";
                        }
                    }
                }
            }
        }
    }
}

}  // namespace

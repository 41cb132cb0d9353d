/*
 * Checks how many particles each effect lays, where they go and when the effect falls idle. Effect
 * puts the wanted item on a new prop at (10, 20, -200), Emit fills the item's particle system, and
 * the tests read the particles straight from there. Bursts take their number from m_count, while
 * rings and paths derive theirs from m_scale.x as the spacing. Steps that could never reach an end
 * must lay nothing, since a loop over them would not finish.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "logic/CirclePathEffect.h"
#include "logic/CurvePathEffect.h"
#include "logic/DeathSpiritEffect.h"
#include "logic/ExplosionEffect.h"
#include "logic/ImpactEffect.h"
#include "logic/LinePathEffect.h"
#include "logic/PolygonPathEffect.h"
#include "logic/PopEffect.h"
#include "logic/ShieldEffect.h"
#include "logic/ShootEffect.h"
#include "logic/SplashEffect.h"
#include "logic/TubeLaneEffect.h"
#include "objects/Interactable.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "physics/CircleShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "rendering/ParticleSystem.h"

namespace {

constexpr float kDt = 0.016f;

class ParticleEffectItemTest : public ObjectFixture {
protected:
    template <class Kind>
    Kind* Effect(int32_t kind) {
        auto* owner = CreateAs<Interactable>(ObjectType::ArtProp);
        owner->SetPosition(10.0f, 20.0f, -200.0f, 0.0f);
        auto* effect = static_cast<Kind*>(owner->GetOrAddItem(kind));
        // Particle effects can start with a count of 0, which would make a burst empty, so every
        // test begins with 20 and changes it where needed.
        effect->m_count = 20.0f;
        return effect;
    }
    // One frame of the particles and of the item.
    static void Frame(ParticleEffectItem* effect) {
        // The particles step first, so the item's Update looks at those still left after this
        // frame.
        effect->m_system->Step(nullptr);
        effect->Update(kDt);
    }
};

TEST_F(ParticleEffectItemTest, AnExplosionAddsItsCountAndGoesIdleWhenTheyDie) {
    auto* explosion = Effect<ExplosionEffect>(LogicItemType::ExplosionEffect);
    explosion->m_force = 100.0f;
    explosion->Emit();
    EXPECT_EQ(explosion->ParticleCount(), 20);
    EXPECT_TRUE(explosion->IsEmitting());
    for (const Particle& p : explosion->m_system->m_particles) {
        // The directions differ from particle to particle, but the length of each push must be
        // m_force.
        EXPECT_NEAR(p.force.Length(), 100.0f, 1e-3f);
        EXPECT_FLOAT_EQ(p.position.x, 10.0f) << "from the origin on the owner";
    }
    // A second burst stops at the full system.
    explosion->m_count = 290.0f;
    // 20 particles are still there and 290 more are asked for. The sum of 310 is over the limit,
    // so the burst is cut off at kMaxParticles instead of being refused.
    explosion->Emit();
    EXPECT_EQ(explosion->ParticleCount(), ParticleEffectItem::kMaxParticles);
    int frames = 0;
    // Two seconds at 16 ms a frame are 125 frames; the limit of 400 ends the loop if the effect
    // never falls idle.
    while (explosion->IsEmitting() && frames < 400) {
        Frame(explosion);
        ++frames;
    }
    EXPECT_FALSE(explosion->IsEmitting());
    EXPECT_EQ(explosion->ParticleCount(), 0);
    EXPECT_NEAR(frames, 125, 5) << "a second of life and a second of fading";
}

TEST_F(ParticleEffectItemTest, BurstCountsAndBloom) {
    struct Case {
        const char* name;
        int32_t kind;
        float count;
        int expected;
    };
    // A fractional count rounds up, so 2.5 gives 3 particles, and a negative one gives none.
    const Case cases[] = {
        {"explosion of 0", LogicItemType::ExplosionEffect, 0.0f, 0},
        {"explosion of 2.5", LogicItemType::ExplosionEffect, 2.5f, 3},
        {"pop of 2.5", LogicItemType::PopEffect, 2.5f, 3},
        {"impact of -1", LogicItemType::ImpactEffect, -1.0f, 0},
        {"splash of 4", LogicItemType::SplashEffect, 4.0f, 4},
        {"impact of 6", LogicItemType::ImpactEffect, 6.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* effect = Effect<ParticleEffectItem>(c.kind);
        effect->m_count = c.count;
        effect->m_bloom = 2.0f;
        effect->m_color = Vector4(0.5f, 0.5f, 0.5f, 1.0f);
        if (c.kind == LogicItemType::ImpactEffect) {
            auto* impact = static_cast<ImpactEffect*>(effect);
            impact->m_normal = Vector3(0, 1, 0);
            impact->m_spread = 0.5f;
            impact->m_depthSpread = 0.5f;
        }
        if (c.kind == LogicItemType::SplashEffect) static_cast<SplashEffect*>(effect)->m_direction = Vector3(0, 1, 0);
        effect->Emit();
        ASSERT_EQ(effect->ParticleCount(), c.expected);
        for (const Particle& p : effect->m_system->m_particles) {
            // A colour of 0.5 times a bloom of 2 gives 1.0. Pops are left out of this check, but
            // their alpha is tested with the others below: bloom must not double it to 2.
            if (c.kind != LogicItemType::PopEffect) {
                EXPECT_FLOAT_EQ(p.color[0], 1.0f) << "bloom doubles the colour";
            }
            EXPECT_FLOAT_EQ(p.color[3], 1.0f);
            EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.force.x));
            if (c.kind == LogicItemType::ImpactEffect) {
                EXPECT_FLOAT_EQ(p.position.z, -200.0f) << "a spread below 1 gives no offset";
                // The normal points along y, so the y part of the push tells how far it leaves the
                // surface: at most 29.5 degrees, which with the default force of 10 is 10 *
                // sin(29.5°), or about 4.92.
                EXPECT_LE(std::fabs(p.force.y), std::sin(29.5f * 3.14159f / 180.0f) * 10.0f + 1e-3f);
            }
        }
    }
}

TEST_F(ParticleEffectItemTest, APopOfFourPushesUpRightDownAndLeft) {
    auto* pop = Effect<PopEffect>(LogicItemType::PopEffect);
    pop->m_count = 4.0f;
    pop->Emit();
    ASSERT_EQ(pop->ParticleCount(), 4);
    // The pushes start upwards and go round clockwise in quarter turns, each 35 degrees off its
    // base direction to one side or the other.
    const float bases[] = {90.0f, 0.0f, -90.0f, 180.0f};
    for (int i = 0; i < 4; ++i) {
        const Vector3& f = pop->m_system->m_particles[static_cast<std::size_t>(i)].force;
        const float degrees = std::atan2(f.y, f.x) * 57.29578f;
        // remainder folds the difference into -180 to 180, so that -145 degrees against a base of
        // 180 counts as 35 apart and not as 325.
        const float off = std::fabs(std::remainder(degrees - bases[i], 360.0f));
        // A push of zero length has no direction, and the 0 that atan2 gives for it would mean
        // nothing. One that came out reversed is 145 degrees off, which the min below turns back
        // into 35.
        if (f.Length() > 0.0f) {
            // A push weaker than the random part points the other way.
            EXPECT_NEAR(std::min(off, 180.0f - off), 35.0f, 0.01f) << "particle " << i;
        }
    }
}

TEST_F(ParticleEffectItemTest, AShieldRingTouchesAndABadStepLaysNothing) {
    auto* shield = Effect<ShieldEffect>(LogicItemType::ShieldEffect);
    shield->m_radius = 100.0f;
    // The step round the ring is the angle whose sine is scale over radius: asin(10 / 100) is
    // 5.739 degrees, and 360 / 5.739 = 62.7 rounds up to 63 particles.
    shield->m_scale = Vector3(10.0f, 10.0f, 1.0f);
    shield->Emit();
    EXPECT_EQ(shield->ParticleCount(), 63) << "one about every 5.7 degrees";
    const Particle& second = shield->m_system->m_particles[1];
    EXPECT_NEAR(second.angle, 5.739f, 0.01f);
    EXPECT_NEAR((second.position - Vector3(10, 20, -200)).Length(), 100.0f, 1e-3f);
    shield->Emit();
    EXPECT_EQ(shield->ParticleCount(), 63) << "the next Emit replaces the ring";
    // Steps of zero or below would never get round the ring, and a particle 150 wide at radius 100
    // has no angle at all, since no sine is 1.5.
    for (float scale : {0.0f, -3.0f, 150.0f}) {
        shield->m_scale.x = scale;
        shield->Emit();
        EXPECT_EQ(shield->ParticleCount(), 0) << scale;
    }
}

TEST_F(ParticleEffectItemTest, ShotsFanBySeparation) {
    auto* shoot = Effect<ShootEffect>(LogicItemType::ShootEffect);
    // A full turn of 360 degrees divided by 90 gives four shots. A separation of 0 must give a
    // single shot rather than an endless fan.
    shoot->m_separation = 90.0f;
    shoot->Emit();
    EXPECT_EQ(shoot->ParticleCount(), 4);
    shoot->ClearParticles();
    shoot->m_separation = 0.0f;
    shoot->Emit();
    EXPECT_EQ(shoot->ParticleCount(), 1);
}

TEST_F(ParticleEffectItemTest, ADeathSpiritEmitsEachPeriodAndPullsToItsAttractor) {
    auto* spirit = Effect<DeathSpiritEffect>(LogicItemType::DeathSpiritEffect);
    // The period is short enough for at least one emission within the three frames below.
    spirit->m_period = 16;
    spirit->m_attractionForce = 5.0f;
    spirit->m_attractorOffset = Vector3(0, 100, 0);
    spirit->m_emissionPoints = {Vector3(10, 0, 0), Vector3(-10, 0, 0)};
    spirit->Emit();
    for (int i = 0; i < 3; ++i) Frame(spirit);
    EXPECT_GE(spirit->ParticleCount(), 2);
    // Both points emit together, so the number stays even however many periods have passed.
    EXPECT_EQ(spirit->ParticleCount() % 2, 0) << "one at each emission point";
    // The attractor is 100 above the owner and a new particle starts 10 to the side, so of a pull
    // of 5 nearly everything points up: 5 * 100 / sqrt(100² + 10²) is about 4.98.
    EXPECT_GT(spirit->m_system->m_particles.back().force.y, 4.0f);
    spirit->Reset();
    EXPECT_EQ(spirit->ParticleCount(), 0);
    EXPECT_FLOAT_EQ(spirit->m_elapsed, 0.0f);
    EXPECT_FALSE(spirit->IsEmitting());
}

// ---- Path effects -----------------------------------------------------------

TEST_F(ParticleEffectItemTest, PathEffectsLayTheirPaths) {
    auto* line = Effect<LinePathEffect>(LogicItemType::LinePathEffect);
    LineShape segment({0, 0, -200}, {100, 0, -200});
    line->EmitAlongPath(&segment);
    // 25 particles on 100 units are one every 4 units; the edges of the square further down, also
    // 100 long, get 25 each.
    ASSERT_EQ(line->ParticleCount(), 25);
    EXPECT_FLOAT_EQ(line->m_system->m_particles.front().position.x, 100.0f) << "the first on the end point";
    LineShape upright({0, 0, -200}, {0, 100, -200});
    // The upright line replaces the particles of the first one, so the front particle already
    // belongs to it. Its slope would be 100 / 0, yet the angle has to come out as 90.
    line->EmitAlongPath(&upright);
    EXPECT_FLOAT_EQ(line->m_system->m_particles.front().angle, 90.0f) << "no division by a zero x";

    auto* circle = Effect<CirclePathEffect>(LogicItemType::CirclePathEffect);
    CircleShape round;
    round.m_radius = 50.0f;
    circle->EmitAlongPath(&round);
    // The circumference is about 314 units, so 79 particles are again roughly one every 4 units.
    EXPECT_EQ(circle->ParticleCount(), 79);

    auto* curve = Effect<CurvePathEffect>(LogicItemType::CurvePathEffect);
    EXPECT_FLOAT_EQ(curve->m_scale.x, 2.5f);
    CurveShape bends;
    bends.AddSegment(BezierSegment({0, 0, -200}, {30, 40, -200}, {60, 40, -200}, {100, 0, -200}));
    bends.AddSegment(BezierSegment({100, 0, -200}, {140, -40, -200}, {170, -40, -200}, {200, 0, -200}));
    curve->m_scale.x = 10.0f;
    curve->EmitAlongPath(&bends);
    const auto& laid = curve->m_system->m_particles;
    ASSERT_GT(laid.size(), 20u);
    // The two segments meet at (100, 0), and the spacing must hold across that joint as well. The
    // extra 0.1 allows for the curve being searched in small steps.
    for (std::size_t i = 1; i < laid.size(); ++i) {
        EXPECT_LE((laid[i].position - laid[i - 1].position).Length(), 10.1f) << "no gap at " << i;
    }
    EXPECT_NEAR(laid.back().position.x, 200.0f, 10.1f);

    auto* polygon = Effect<PolygonPathEffect>(LogicItemType::PolygonPathEffect);
    PolygonShape square;
    for (Vector3 p : {Vector3(0, 0, -200), Vector3(100, 0, -200), Vector3(100, 100, -200), Vector3(0, 100, -200)}) {
        square.AddPoint(p);
    }
    square.Close(false);
    // No mover is involved here to set the flag, so the test sets it by hand after closing the
    // square.
    square.m_openPath = 1;
    polygon->EmitAlongPath(&square);
    EXPECT_EQ(polygon->ParticleCount(), 75) << "three edges of an open path";
    square.m_openPath = 0;
    // Emit without an argument uses the shape kept from EmitAlongPath and reads its flag anew, so
    // the fourth edge appears without binding the path again.
    polygon->Emit();
    EXPECT_EQ(polygon->ParticleCount(), 100);
}

// Steps that would never advance and missing paths lay nothing.
TEST_F(ParticleEffectItemTest, PathEffectsWithoutAStepOrAPathLayNothing) {
    LineShape segment({0, 0, -200}, {100, 0, -200});
    // NaN is in the list because it fails every comparison: a check for spacing <= 0 would let it
    // through, while one that demands spacing > 0 stops it.
    for (float spacing : {0.0f, -4.0f, std::nanf("")}) {
        auto* line = Effect<LinePathEffect>(LogicItemType::LinePathEffect);
        line->m_scale.x = spacing;
        line->EmitAlongPath(&segment);
        EXPECT_EQ(line->ParticleCount(), 0) << spacing;
    }
    auto* unbound = Effect<CurvePathEffect>(LogicItemType::CurvePathEffect);
    unbound->Start();
    EXPECT_EQ(unbound->ParticleCount(), 0);
    auto* wrongShape = Effect<CirclePathEffect>(LogicItemType::CirclePathEffect);
    // A line is handed to the circle effect; it must notice the wrong shape before reading a
    // radius from it.
    wrongShape->EmitAlongPath(&segment);
    EXPECT_EQ(wrongShape->ParticleCount(), 0);
}

TEST_F(ParticleEffectItemTest, TubeLanesRun475UnitsEitherSideOfTheTube) {
    auto* lanes = Effect<TubeLaneEffect>(LogicItemType::TubeLaneEffect);
    CurveShape tube;
    // The tube runs straight along x, so sideways means along y. Each lane is a copy of the
    // segment with its four control points moved by 475 to one side, x unchanged.
    tube.AddSegment(BezierSegment({0, 0, 0}, {333, 0, 0}, {666, 0, 0}, {1000, 0, 0}));
    lanes->BuildLanes(&tube);
    EXPECT_EQ(lanes->m_path, &tube);
    ASSERT_EQ(lanes->m_laneA.m_segments.size(), 1u);
    ASSERT_EQ(lanes->m_laneB.m_segments.size(), 1u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(lanes->m_laneA.m_segments[0].m_controlPoints[k].y, 475.0f);
        EXPECT_FLOAT_EQ(lanes->m_laneB.m_segments[0].m_controlPoints[k].y, -475.0f);
    }
    EXPECT_FLOAT_EQ(lanes->m_laneA.m_segments[0].m_controlPoints[3].x, 1000.0f);
    lanes->BuildLanes(&tube);
    EXPECT_EQ(lanes->m_laneA.m_segments.size(), 1u) << "rebuilt, not appended";
    lanes->Emit();
    EXPECT_EQ(lanes->ParticleCount(), 0) << "lanes lay no particles";
    // A null tube must also empty the lanes built before, so that none is left over from a path
    // that is gone.
    lanes->BuildLanes(nullptr);
    EXPECT_TRUE(lanes->m_laneA.m_segments.empty());
}

}  // namespace

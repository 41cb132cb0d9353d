#include <gtest/gtest.h>

#include <cmath>

#include "logic/GameLogic.h"
#include "logic/LineMoverItem.h"
#include "logic/LogicItem.h"
#include "logic/LogicItemFactory.h"
#include "logic/ParticleEffectItem.h"
#include "logic/PathEffect.h"
#include "logic/TubeLaneEffect.h"
#include "objects/Interactable.h"
#include "objects/ObjectFixture.h"
#include "objects/ObjectType.h"
#include "rendering/ParticleSystem.h"

namespace {

class LogicItemTest : public ObjectFixture {
protected:
    GameLogic& Logic() { return Engine().GetGameLogic(); }
};

TEST_F(LogicItemTest, EveryKindButFiveAndFourteenIsBuiltWithItsKind) {
    auto* owner = CreateAs<Interactable>(ObjectType::ZepaBall);
    for (int32_t kind = -1; kind <= 22; ++kind) {
        SCOPED_TRACE(kind);
        const bool builds = kind >= 0 && kind <= 21 && kind != 5 && kind != 14;
        auto request = MakeMessage<MsgCreateLogicItem>();
        request.kind = kind;
        request.owner = owner;
        Engine().Bus().Broadcast(request);
        ASSERT_EQ(request.item != nullptr, builds);
        if (!builds) continue;
        EXPECT_EQ(request.item->GetType(), kind);
        EXPECT_EQ(request.item->GetOwner(), owner);
        EXPECT_EQ(LogicItemType::IsMover(kind), dynamic_cast<MoverItem*>(request.item) != nullptr);
        EXPECT_EQ(LogicItemType::IsPathEffect(kind), dynamic_cast<PathEffect*>(request.item) != nullptr);
        EXPECT_EQ(LogicItemType::IsParticleEffect(kind), dynamic_cast<ParticleEffectItem*>(request.item) != nullptr);
        auto destroy = MakeMessage<MsgDestroyLogicItem>();
        destroy.item = request.item;
        Engine().Bus().Broadcast(destroy);
    }
    EXPECT_EQ(Logic().LogicItemCount(), 0u);
    // An item that is not lent out is never released twice.
    auto destroy = MakeMessage<MsgDestroyLogicItem>();
    Engine().Bus().Broadcast(destroy);
}

TEST_F(LogicItemTest, ParticleEffectsStartWithTheirDefaults) {
    auto* owner = CreateAs<Interactable>(ObjectType::ZepaBall);
    auto* effect = static_cast<ParticleEffectItem*>(owner->GetOrAddItem(LogicItemType::SplashEffect));
    EXPECT_FLOAT_EQ(effect->m_lifeTime, 1.0f);
    EXPECT_FLOAT_EQ(effect->m_count, 0.0f);
    EXPECT_FLOAT_EQ(effect->m_force, 10.0f);
    EXPECT_FLOAT_EQ(effect->m_damping, 1.0f);
    EXPECT_FLOAT_EQ(effect->m_bloom, 1.0f);
    EXPECT_FLOAT_EQ(effect->m_scale.y, 1.0f);
    EXPECT_FLOAT_EQ(effect->m_color.w, 1.0f);
    EXPECT_EQ(Spy().Count(MsgCreateParticleSystem), 1);
    effect->SetTexture(nullptr);
    EXPECT_EQ(Spy().Count(MsgGetParticleEffect), 0);
    effect->SetTexture("Unknown");
    EXPECT_EQ(effect->m_texture, nullptr);
    EXPECT_TRUE(effect->m_textureName.empty());
}

TEST_F(LogicItemTest, AnEffectBorrowsASystemAndFillsItUpToThreeHundred) {
    auto* owner = CreateAs<Interactable>(ObjectType::ZepaBall);
    auto* effect = static_cast<ParticleEffectItem*>(owner->GetOrAddItem(LogicItemType::PopEffect));
    ASSERT_NE(effect->m_system, nullptr);
    effect->m_bloom = 2.0f;
    effect->m_color = Vector4(0.5f, 0.25f, 1.0f, 0.5f);
    int added = 0;
    for (int i = 0; i < 310; ++i) added += effect->AddParticle({1, 2, 3}, {0, 10, 0}, 45.0f) ? 1 : 0;
    EXPECT_EQ(added, 300);
    EXPECT_EQ(effect->m_system->ParticleCount(), 300);
    const Particle& first = effect->m_system->m_particles.front();
    EXPECT_FLOAT_EQ(first.color[0], 1.0f) << "bloom multiplies the colour";
    EXPECT_FLOAT_EQ(first.color[3], 0.5f);
    EXPECT_FLOAT_EQ(first.velocity.y, 10.0f);
    EXPECT_FLOAT_EQ(first.age, 0.0f);
    effect->ClearParticles();
    EXPECT_EQ(effect->m_system->ParticleCount(), 0);
    owner->Kill();
    EXPECT_EQ(Spy().Count(MsgDestroyParticleSystem), 1);
}

TEST_F(LogicItemTest, PathEffectsBindToTheMoverOfTheirKind) {
    auto* owner = CreateAs<Interactable>(ObjectType::ZepaBall);
    auto* effect = static_cast<PathEffect*>(owner->GetOrAddItem(LogicItemType::LinePathEffect));
    EXPECT_FALSE(effect->BindToMover());
    auto* mover = static_cast<LineMoverItem*>(owner->GetOrAddItem(LogicItemType::LineMover));
    EXPECT_TRUE(effect->BindToMover());
    EXPECT_EQ(effect->m_path, &mover->m_line);
    EXPECT_EQ(owner->FindPathEffect(), effect);
    EXPECT_EQ(FindParticleEffectItem(owner), effect);
    EXPECT_EQ(owner->FindMover(), mover);
}

TEST_F(LogicItemTest, TubeLanesRunBesideTheCurve) {
    auto* owner = CreateAs<Interactable>(ObjectType::BoosterTube);
    auto* lanes = static_cast<TubeLaneEffect*>(owner->GetOrAddItem(LogicItemType::TubeLaneEffect));
    CurveShape curve;
    curve.AddSegment(BezierSegment({0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}));
    lanes->BuildLanes(&curve);
    ASSERT_EQ(lanes->m_laneA.m_segments.size(), 1u);
    ASSERT_EQ(lanes->m_laneB.m_segments.size(), 1u);
    EXPECT_FLOAT_EQ(std::fabs(lanes->m_laneA.m_segments[0].PointAt(0.5f).y), 475.0f);
    EXPECT_FLOAT_EQ(lanes->m_laneA.m_segments[0].PointAt(0.5f).y, -lanes->m_laneB.m_segments[0].PointAt(0.5f).y);
    lanes->BuildLanes(&curve);
    EXPECT_EQ(lanes->m_laneA.m_segments.size(), 1u) << "rebuilt, not appended";
}

}  // namespace

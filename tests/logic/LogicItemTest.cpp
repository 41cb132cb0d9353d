/*
 * Checks how logic items are created, bound to each other and given back. An item is asked for
 * either by broadcasting MsgCreateLogicItem and reading the answer out of the same message, or
 * through an owner's GetOrAddItem. It goes back through MsgDestroyLogicItem or the owner's Kill,
 * and the counts on GameLogic and its ItemPool tell whether what was lent has returned.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "logic/GameLogic.h"
#include "logic/LineMoverItem.h"
#include "logic/LogicItem.h"
#include "logic/LogicItemFactory.h"
#include "logic/ParticleEffectItem.h"
#include "logic/PathEffect.h"
#include "logic/TubeLaneEffect.h"
#include "engine/ConsoleCapture.h"
#include "logic/MoverItem.h"
#include "logic/TargetItem.h"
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
    // The range goes one step past both ends of the valid kinds: -1 and 22 must be refused just
    // like the gaps at 5 and 14, which leaves 20 kinds that build.
    for (int32_t kind = -1; kind <= 22; ++kind) {
        SCOPED_TRACE(kind);
        const bool builds = kind >= 0 && kind <= 21 && kind != 5 && kind != 14;
        auto request = MakeMessage<MsgCreateLogicItem>();
        request.kind = kind;
        request.owner = owner;
        Engine().Bus().Broadcast(request);
        // The handler answers by writing into the request itself, so the item is read after the
        // broadcast. A mismatch has to end the test here, because the lines below dereference the
        // item.
        ASSERT_EQ(request.item != nullptr, builds);
        if (!builds) continue;
        EXPECT_EQ(request.item->GetType(), kind);
        EXPECT_EQ(request.item->GetOwner(), owner);
        // The predicates on the kind number and the real class must agree, since other code picks
        // a static_cast by kind. The tube lane kind is added by hand: its class is a PathEffect
        // too.
        EXPECT_EQ(LogicItemType::IsMover(kind), dynamic_cast<MoverItem*>(request.item) != nullptr);
        EXPECT_EQ(LogicItemType::IsPathEffect(kind) || kind == LogicItemType::TubeLaneEffect,
                  dynamic_cast<PathEffect*>(request.item) != nullptr);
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
    // A null name must return before any lookup, so no MsgGetParticleEffect goes out. An unknown
    // name may ask, but has to leave both the texture and its name empty.
    effect->SetTexture(nullptr);
    EXPECT_EQ(Spy().Count(MsgGetParticleEffect), 0);
    effect->SetTexture("Unknown");
    EXPECT_EQ(effect->m_texture, nullptr);
    EXPECT_TRUE(effect->m_textureName.empty());
}

TEST_F(LogicItemTest, PathEffectsBindToTheMoverOfTheirKind) {
    auto* owner = CreateAs<Interactable>(ObjectType::ZepaBall);
    auto* effect = static_cast<PathEffect*>(owner->GetOrAddItem(LogicItemType::LinePathEffect));
    // Binding searches the effect's own owner, so it fails until a line mover is there as well.
    // What it then stores is the address of the mover's line, not a copy.
    EXPECT_FALSE(effect->BindToMover());
    auto* mover = static_cast<LineMoverItem*>(owner->GetOrAddItem(LogicItemType::LineMover));
    EXPECT_TRUE(effect->BindToMover());
    EXPECT_EQ(effect->m_path, &mover->m_line);
    EXPECT_EQ(owner->FindPathEffect(), effect);
    EXPECT_EQ(FindParticleEffectItem(owner), effect);
    EXPECT_EQ(owner->FindMover(), mover);
}

TEST_F(LogicItemTest, NoItemIsBuiltWithoutAnOwnerAndReleaseLeavesItOwnerless) {
    ScopedConsoleCapture capture;
    auto request = MakeMessage<MsgCreateLogicItem>();
    // The owner is deliberately left unset; the refusal is reported on the console, which is why
    // the output is captured.
    request.kind = LogicItemType::Rotation;
    Engine().Bus().Broadcast(request);
    EXPECT_EQ(request.item, nullptr);
    EXPECT_NE(capture.Text().find("without an owner"), std::string::npos);
    EXPECT_EQ(Logic().LogicItemCount(), 0u);

    auto* owner = CreateAs<Interactable>(ObjectType::ArtProp);
    LogicItem* item = owner->GetOrAddItem(LogicItemType::Target);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(MoverItem::GetPathEffectType(item), 0);
    // Release clears the owner and hands the timer back, and both pointers must read null
    // afterwards.
    item->Release();
    EXPECT_EQ(item->GetOwner(), nullptr);
    EXPECT_EQ(static_cast<TargetItem*>(item)->m_timer, nullptr) << "the timer went back";
}

// The pool grows block by block; the items already lent stay where they are,
// and a killed owner gives every item back.
TEST_F(LogicItemTest, ThePoolGrowsByBlocksAndOwnersGiveTheirItemsBack) {
    std::vector<Interactable*> owners;
    std::vector<LogicItem*> firsts;
    // 140 movers are more than one block holds, but still fit into two.
    for (int i = 0; i < 140; ++i) {
        auto* owner = CreateAs<Interactable>(ObjectType::ArtProp);
        owners.push_back(owner);
        firsts.push_back(owner->GetOrAddItem(LogicItemType::LineMover));
    }
    EXPECT_EQ(Logic().ItemPool().BlockCount(), 2u);
    for (std::size_t i = 0; i < owners.size(); ++i) EXPECT_EQ(owners[i]->FindItem(LogicItemType::LineMover), firsts[i]);
    // Taken while the items are still lent, so each of the 140 kills must add exactly one free
    // slot, at once and without a frame in between.
    const std::size_t free = Logic().ItemPool().FreeCount();
    for (Interactable* owner : owners) owner->Kill();
    EXPECT_EQ(Logic().LogicItemCount(), 0u);
    EXPECT_EQ(Logic().ItemPool().FreeCount(), free + owners.size());
}

}  // namespace

/*
 * Turns a kind number into a constructed logic item by placement new in a block the caller
 * provides. The list of item classes yields the size of the largest, which a block has to hold,
 * and a compile-time check of their alignment. Builds answers by range which kinds the switch in
 * Build can make, so the two have to be changed together. The factory keeps no state and owns
 * neither blocks nor items.
 */
#include "logic/LogicItemFactory.h"

#include <algorithm>
#include <new>

#include "engine/BlockPool.h"
#include "engine/Console.h"
#include "logic/CircleMoverItem.h"
#include "logic/CirclePathEffect.h"
#include "logic/CurveMoverItem.h"
#include "logic/CurvePathEffect.h"
#include "logic/DeathSpiritEffect.h"
#include "logic/ExplosionEffect.h"
#include "logic/ImpactEffect.h"
#include "logic/LevitationItem.h"
#include "logic/LineMoverItem.h"
#include "logic/LinePathEffect.h"
#include "logic/PolygonMoverItem.h"
#include "logic/PolygonPathEffect.h"
#include "logic/PopEffect.h"
#include "logic/RotationItem.h"
#include "logic/ShieldEffect.h"
#include "logic/ShootEffect.h"
#include "logic/SplashEffect.h"
#include "logic/TargetItem.h"
#include "logic/TrailEffect.h"
#include "logic/TubeLaneEffect.h"

namespace {

// A compile-time list of classes; a class built below but left out of it would escape both the
// size and the alignment calculation.
template <class... Kinds>
struct ItemClasses {
    static constexpr std::size_t kLargestSize = std::max({sizeof(Kinds)...});
    // The fold is true only if every class passes, so one over-aligned class fails the assertion
    // below.
    static constexpr bool kFitAlignment = ((alignof(Kinds) <= BlockPool::kAlignment) && ...);
};

using AllItemClasses =
    ItemClasses<LineMoverItem, CircleMoverItem, CurveMoverItem, PolygonMoverItem, TargetItem, RotationItem,
                LevitationItem, DeathSpiritEffect, ExplosionEffect, ImpactEffect, SplashEffect, ShootEffect,
                LinePathEffect, CirclePathEffect, CurvePathEffect, PopEffect, TrailEffect, ShieldEffect,
                PolygonPathEffect, TubeLaneEffect>;

static_assert(AllItemClasses::kFitAlignment, "a logic item class needs a stricter alignment than a pool block gives");

// The block must be raw storage of sufficient size and alignment. Nothing is allocated here, so
// the item is ended by a destructor call and must not be deleted.
template <class Kind>
LogicItem* Make(void* block, GameEngine& engine, Interactable* owner) {
    return new (block) Kind(engine, owner);
}

}  // namespace

// Kinds 5 and 14 lie inside the range and are excluded by hand; -1 and 22 fail the bounds.
bool LogicItemFactory::Builds(int32_t kind) {
    return kind >= LogicItemType::kFirst && kind <= LogicItemType::kLast && kind != 5 && kind != 14;
}

LogicItem* LogicItemFactory::Build(void* block, GameEngine& engine, int32_t kind, Interactable* owner) {
    // Every item acts on its owner; one without an owner would reach for it
    // on its first update.
    if (owner == nullptr) {
        // Checked before the switch so that no constructor touches the block.
        ConsoleLine("LogicItem", "no item of kind %d is built without an owner", static_cast<int>(kind));
        return nullptr;
    }
    switch (kind) {
        case LogicItemType::LineMover: return Make<LineMoverItem>(block, engine, owner);
        case LogicItemType::CircleMover: return Make<CircleMoverItem>(block, engine, owner);
        case LogicItemType::CurveMover: return Make<CurveMoverItem>(block, engine, owner);
        case LogicItemType::PolygonMover: return Make<PolygonMoverItem>(block, engine, owner);
        case LogicItemType::Target: return Make<TargetItem>(block, engine, owner);
        case LogicItemType::Rotation: return Make<RotationItem>(block, engine, owner);
        case LogicItemType::Levitation: return Make<LevitationItem>(block, engine, owner);
        case LogicItemType::DeathSpiritEffect: return Make<DeathSpiritEffect>(block, engine, owner);
        case LogicItemType::ExplosionEffect: return Make<ExplosionEffect>(block, engine, owner);
        case LogicItemType::ImpactEffect: return Make<ImpactEffect>(block, engine, owner);
        case LogicItemType::SplashEffect: return Make<SplashEffect>(block, engine, owner);
        case LogicItemType::ShootEffect: return Make<ShootEffect>(block, engine, owner);
        case LogicItemType::LinePathEffect: return Make<LinePathEffect>(block, engine, owner);
        case LogicItemType::CirclePathEffect: return Make<CirclePathEffect>(block, engine, owner);
        case LogicItemType::CurvePathEffect: return Make<CurvePathEffect>(block, engine, owner);
        case LogicItemType::PopEffect: return Make<PopEffect>(block, engine, owner);
        case LogicItemType::TrailEffect: return Make<TrailEffect>(block, engine, owner);
        case LogicItemType::ShieldEffect: return Make<ShieldEffect>(block, engine, owner);
        case LogicItemType::PolygonPathEffect: return Make<PolygonPathEffect>(block, engine, owner);
        case LogicItemType::TubeLaneEffect: return Make<TubeLaneEffect>(block, engine, owner);
        // Reached by 5, 14 and numbers outside 0 to 21, for which Builds is false too.
        default: return nullptr;
    }
}

std::size_t LogicItemFactory::LargestItemSize() { return AllItemClasses::kLargestSize; }

// Not the full inverse of PathEffect::MoverKind: a tube lane effect also maps to the curve mover,
// but the curve mover answers only with the curve path effect.
int32_t LogicItemFactory::PathEffectTypeOf(int32_t moverKind) {
    switch (moverKind) {
        case LogicItemType::LineMover: return LogicItemType::LinePathEffect;
        case LogicItemType::CircleMover: return LogicItemType::CirclePathEffect;
        case LogicItemType::CurveMover: return LogicItemType::CurvePathEffect;
        case LogicItemType::PolygonMover: return LogicItemType::PolygonPathEffect;
        // Zero is unambiguous as a result, since it is the line mover's kind and no path effect
        // has it.
        default: return 0;
    }
}

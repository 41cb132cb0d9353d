/*
 * Gives logic items their link to the owner, their way to send messages on the engine's bus, and a
 * step for owners that physics skips.
 */
#include "logic/LogicItem.h"

#include "engine/GameEngine.h"
#include "objects/Interactable.h"

namespace {

// The step Physics takes every frame.
constexpr float kPhysicsStep = 0.016f;

}  // namespace

LogicItem::LogicItem(GameEngine& engine, int32_t kind, Interactable* owner)
    : m_engine(&engine), m_kind(kind), m_owner(owner) {}

Interactable* LogicItem::GetOwner() const { return m_owner.Get(); }

void LogicItem::StepOwnerOutsidePhysics() {
    Interactable* owner = GetOwner();
    if (owner == nullptr || owner->HasFlag(ObjectFlags::Solid) || owner->HasFlag(ObjectFlags::Sensor)) return;
    for (LogicItem* item : owner->m_items) {
        if (item == nullptr || !LogicItemType::MovesOwner(item->GetType())) continue;
        // With a rotation listed before a mover, the mover returns here and only the rotation
        // integrates, so the owner is not stepped twice a frame.
        if (item != this) return;
        break;
    }
    owner->Integrate(kPhysicsStep);
}

void LogicItem::Broadcast(Message& message) const { EngineBus(*m_engine).Broadcast(message); }

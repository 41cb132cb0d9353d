/*
 * Steers an owner along a path by writing its velocity, leaving the motion itself to the overrides
 * of the forward, backward and wrap-around moves. Each Update first lets a body outside physics
 * advance with the velocity it already has, then resolves a pause at the end of the path, then
 * dispatches on the movement type. The helpers that touch the owner check for one that has gone,
 * so a mover can outlive it.
 */
#include "logic/MoverItem.h"

#include "logic/LogicItemFactory.h"
#include "logic/PathEffect.h"
#include "objects/Interactable.h"
#include "physics/PolygonShape.h"
#include "physics/Shape.h"

void MoverItem::MovePath(float dx, float dy, float dz) {
    if (Shape* path = GetPath()) path->Move(dx, dy, dz);
}

void MoverItem::RotatePath(float degrees) {
    if (Shape* path = GetPath()) path->Rotate(degrees);
}

void MoverItem::Halt() { SetOwnerVelocity(Vector3()); }

void MoverItem::Update(float) {
    StepOwnerOutsidePhysics();
    // A ForthBack mover that stopped itself at its end is taken home once
    // its owner turns it into the returning state.
    if (m_paused && m_movementType == MovementType::Returning && m_pausedAtEnd) {
        // Both flags are tested because a mover paused for another reason has to stay paused in
        // the returning state.
        m_paused = 0;
        m_pausedAtEnd = 0;
    }
    // Pausing skips only the new velocity; the one last written stays on the owner unless
    // something halts it.
    if (!m_paused) Travel();
}

void MoverItem::Travel() {
    if (GetOwner() == nullptr) return;
    switch (m_movementType) {
        case MovementType::Static:
            Halt();
            break;
        case MovementType::ForthBack:
        case MovementType::ForthStop:
        case MovementType::ForthContinue:
            MoveForward();
            break;
        case MovementType::BackForth:
            if (m_direction == 0) {
                MoveForward();
            } else {
                MoveBackward();
            }
            break;
        case MovementType::WrapAround:
            MoveWrapAround();
            break;
        case MovementType::Returning:
            MoveBackward();
            break;
        // A type such as -1 writes no velocity, unlike Static, which writes zero each time.
        default:
            break;
    }
}

void MoverItem::Reset() {
    m_laps = 0;
    m_direction = 0;
    if (m_movementType == MovementType::Returning) m_movementType = MovementType::ForthBack;
}

void MoverItem::Draw(Graphics& graphics) {
    if (Shape* path = GetPath()) path->DebugDraw(graphics, Vector4(0.0f, 0.0f, 1.0f, 1.0f));
}

void MoverItem::Release() {
    // A path effect borrows this mover's shape; it must not lay particles
    // along storage that goes back to the pool.
    if (Interactable* owner = GetOwner()) {
        Shape* path = GetPath();
        for (LogicItem* item : owner->GetItems()) {
            if (item == nullptr) continue;
            // IsPathEffect leaves out the tube lane kind, which holds a borrowed path as well, so
            // it is named separately. The test also guards the unchecked cast below.
            if (!LogicItemType::IsPathEffect(item->GetType()) && item->GetType() != LogicItemType::TubeLaneEffect) continue;
            auto* effect = static_cast<PathEffect*>(item);
            // Compared by address, so an effect showing some other shape keeps its path.
            if (effect->m_path == path) effect->m_path = nullptr;
        }
    }
    // Comes last because it clears the owner the loop above needs.
    LogicItem::Release();
}

void MoverItem::SetMovementType(int32_t type) {
    m_movementType = type;
    Shape* path = GetPath();
    if (path == nullptr || path->GetType() != ShapeKind::Polygon) return;
    auto* polygon = static_cast<PolygonShape*>(path);
    // Types outside 1 to 5, such as Returning (6), leave the flag alone, so a pole heading home
    // keeps its path open.
    if (MovementType::OpensPolygon(type)) polygon->m_openPath = 1;
    if (MovementType::ClosesPolygon(type)) polygon->m_openPath = 0;
}

int32_t MoverItem::GetPathEffectType(const LogicItem* item) {
    if (item == nullptr || !LogicItemType::IsMover(item->GetType())) return 0;
    return LogicItemFactory::PathEffectTypeOf(item->GetType());
}

void MoverItem::SetOwnerVelocity(const Vector3& velocity) {
    if (Interactable* owner = GetOwner()) owner->m_velocity = velocity;
}

// On false the caller's position is left unwritten.
bool MoverItem::OwnerPosition(Vector3& position) const {
    Interactable* owner = GetOwner();
    if (owner == nullptr) return false;
    position = owner->m_position.Xyz();
    return true;
}

void MoverItem::PlaceOwner(const Vector3& position) {
    Interactable* owner = GetOwner();
    if (owner == nullptr) return;
    owner->SetPosition(position.x, position.y, position.z, 0.0f);
    owner->m_position.w = 0.0f;
}

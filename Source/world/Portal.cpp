/*
 * Tracks whether the player is inside a portal and which side it can be entered from. Each update
 * passes PlayerInside to the inherited Evaluate, then makes the portal a sensor or a solid by
 * where the player stands relative to the exit direction. A locked portal is still evaluated but
 * keeps its flags, so the code that locks it decides them.
 */
#include "world/Portal.h"

#include "characters/Frog.h"
#include "physics/CircleShape.h"
#include "physics/Mass.h"
#include "physics/Shape.h"
#include "rendering/Graphics.h"

void Portal::SetSide(float side) {
    m_portalDirection = side;
    const bool front = side >= 0.0f;
    m_direction.z = front ? 1.0f : -1.0f;
    SwitchBasis(front ? 1 : 0);
}

// With up at (0, 1, 0), side 1 gives (1, 0, 0) and side -1 gives (-1, 0, 0).
Vector3 Portal::GetExitDirection() const {
    return Vector3(m_up.y * m_portalDirection, -m_up.x * m_portalDirection, m_up.z * m_portalDirection);
}

namespace {

bool IsTongueTip(const Character* player, const Shape* shape) {
    const auto* frog = dynamic_cast<const Frog*>(player);
    return frog != nullptr && frog->m_tongueTip != nullptr && shape == static_cast<const Shape*>(frog->m_tongueTip->m_circle);
}

}  // namespace

bool Portal::PlayerInside() const {
    const Character* player = GetPlayer();
    if (player == nullptr) return false;
    for (const Shape* shape : m_sensorContacts) {
        if (shape == nullptr || !Character::IsPlayerContact(player, shape)) continue;
        if (IsTongueTip(player, shape)) continue;
        return true;
    }
    return false;
}

void Portal::Update(float dt) {
    Interactable::Update(dt);
    Evaluate(PlayerInside());
    if (m_locked) return;
    const Character* player = GetPlayer();
    if (player == nullptr) return;
    const Vector3 d = player->m_position.Xyz() - m_position.Xyz();
    Vector3 exit = GetExitDirection();
    // A side of 0 would make the exit vector zero and the player never behind, so the +1 direction
    // stands in.
    if (m_portalDirection == 0.0f) exit = Vector3(m_up.y, -m_up.x, m_up.z);
    const bool behind = d.Dot(exit) < 0.0f;
    SetFlag(ObjectFlags::Solid, behind);
    SetFlag(ObjectFlags::Sensor, !behind);
}

void Portal::EditorDraw(Graphics& graphics) {
    const Vector3 tip = m_position.Xyz() + GetExitDirection() * (GetHeight() / 3.0f);
    graphics.DrawArrow(m_position.x, m_position.y, m_position.z, tip.x, tip.y, tip.z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
}

void Portal::DebugDraw(Graphics& graphics) {
    DrawShapes(graphics);
    EditorDraw(graphics);
}

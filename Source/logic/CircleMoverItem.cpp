#include "logic/CircleMoverItem.h"

#include <cmath>

#include "objects/Interactable.h"

void CircleMoverItem::Circle(float tolerance) {
    Interactable* owner = GetOwner();
    if (owner == nullptr) return;
    const Vector4 centre = m_circle.GetPosition();
    const float radius = m_circle.GetWidth() * 0.5f;
    // Measured in the gameplay plane: the circle turns about z, and the
    // owner keeps its depth.
    const float rx = owner->m_position.x - centre.x;
    const float ry = owner->m_position.y - centre.y;
    const float rho = std::sqrt(rx * rx + ry * ry);
    // On the centre there is no tangent to follow this frame.
    if (rho <= 0.0f) {
        Halt();
        return;
    }
    SetOwnerVelocity(Vector3(m_speed * ry / rho, -m_speed * rx / rho, 0.0f));
    const float stray = rho - radius;
    if (std::fabs(stray) > tolerance) owner->Translate(-stray * rx / rho, -stray * ry / rho, 0.0f);
}

/*
 * Start resets the clock and sets the damping; Update then applies a constant force whose sign
 * follows a sine, so the first push is upward.
 */
#include "logic/LevitationItem.h"

#include <cmath>

#include "objects/Interactable.h"

void LevitationItem::Start() {
    m_elapsed = 0.0f;
    if (Interactable* owner = GetOwner()) owner->m_damping = m_damping;
}

void LevitationItem::Update(float dt) {
    StepOwnerOutsidePhysics();
    Interactable* owner = GetOwner();
    if (owner == nullptr) return;
    const float s = std::sin(m_frequency * m_elapsed);
    m_elapsed += dt;
    owner->AddForce(0.0f, s >= 0.0f ? m_force : -m_force, 0.0f);
}

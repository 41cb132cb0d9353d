#include "logic/ShieldEffect.h"

#include <cmath>

#include "objects/Interactable.h"
#include "rendering/Particle.h"

namespace {

constexpr float kRadiansToDegrees = 57.295776f;

}  // namespace

void ShieldEffect::Emit() {
    ClearParticles();
    ParticleEffectItem::Emit();
    Interactable* owner = GetOwner();
    if (owner == nullptr || !(m_radius > 0.0f)) return;
    // Neighbouring particles touch; a step that is not a positive number
    // (a particle wider than the ring) lays no ring instead of looping.
    const float step = std::asin(m_scale.x / m_radius) * kRadiansToDegrees;
    if (!(step > 0.0f)) return;
    const Vector3 centre = owner->m_position.Xyz();
    for (float theta = 0.0f; theta < 360.0f; theta += step) {
        const float radians = theta / kRadiansToDegrees;
        const Vector3 at = centre + Vector3(std::cos(radians), std::sin(radians), 0.0f) * m_radius;
        if (EmitParticle(at, theta, m_scale, m_color) == nullptr) break;
    }
}

/*
 * Fires particles from one origin in a ring of directions set by the owner's up and facing, then
 * ends the burst when none are left.
 */
#include "logic/ShootEffect.h"

#include "objects/Interactable.h"
#include "rendering/Particle.h"

void ShootEffect::Emit() {
    ParticleEffectItem::Emit();
    Interactable* owner = GetOwner();
    if (owner == nullptr) return;
    const Vector3 up = owner->m_up.Xyz();
    const Vector3 k = owner->m_direction.Xyz().Cross(up);
    // A separation that cannot step round the ring fires a single shot.
    const float step = m_separation > 0.0f ? m_separation : 360.0f;
    // A separation of 90 fires at 0, 90, 180 and 270 degrees.
    for (float theta = 0.0f; theta < 360.0f; theta += step) {
        const Vector3 v = TurnAbout(up, k, theta);
        Particle* particle = EmitParticle(m_origin.Xyz(), 0.0f, m_scale, m_color);
        if (particle == nullptr) break;
        // The second turn tilts each shot 30 degrees out of the ring's plane, along k.
        particle->force = UnitOrZero(TurnAbout(v, v.Cross(k), 30.0f)) * m_force;
    }
}

void ShootEffect::Update(float dt) {
    ParticleEffectItem::Update(dt);
    EndBurstWhenEmpty();
}

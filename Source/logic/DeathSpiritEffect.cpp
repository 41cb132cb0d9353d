/*
 * While emitting, releases particles at a set of points around the origin on a millisecond clock,
 * and steers the live ones toward the attractor.
 */
#include "logic/DeathSpiritEffect.h"

#include "rendering/Particle.h"
#include "rendering/ParticleSystem.h"

void DeathSpiritEffect::Update(float dt) {
    ParticleEffectItem::Update(dt);
    if (!m_emitting || m_system == nullptr) return;
    const int milliseconds = static_cast<int>(m_elapsed * 1000.0f);
    if (m_period > 0 && milliseconds % m_period == 0) {
        for (const Vector3& point : m_emissionPoints) {
            if (EmitParticle(m_origin.Xyz() + point, 0.0f, m_ownSize, m_ownColor) == nullptr) break;
        }
    }
    const Vector3 attractor = m_origin.Xyz() + m_attractorOffset;
    for (Particle& particle : m_system->m_particles) {
        if (particle.dead) continue;
        // Replaced on each update from the particle's present position; the direction has unit
        // length, so the pull is equally strong near and far.
        particle.force = UnitOrZero(attractor - particle.position) * m_attractionForce;
    }
}

void DeathSpiritEffect::Reset() {
    ParticleEffectItem::Reset();
    m_elapsed = 0.0f;
}

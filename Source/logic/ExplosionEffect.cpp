/*
 * Starts a burst of particles at the origin, giving each a force of the same size in a random
 * whole-degree direction, then watches for the burst to run empty.
 */
#include "logic/ExplosionEffect.h"

#include <cmath>
#include <cstdlib>

#include "engine/MathUtil.h"
#include "rendering/Particle.h"

void ExplosionEffect::Emit() {
    ParticleEffectItem::Emit();
    SeedParticleRandom();
    // The count is compared as a float: 2.5 gives three particles, for i of 0, 1 and 2.
    for (float i = 0.0f; i < m_count; i += 1.0f) {
        const float a = DegreesToRadians(static_cast<float>(std::rand() % 360));
        Particle* particle = EmitParticle(m_origin.Xyz(), 0.0f, m_scale, m_color);
        if (particle == nullptr) break;
        particle->force = Vector3(std::cos(a), std::sin(a), 0.0f) * m_force;
    }
}

void ExplosionEffect::Update(float dt) {
    ParticleEffectItem::Update(dt);
    EndBurstWhenEmpty();
}

/*
 * Throws a burst of particles from one origin in a random fan about m_direction, and ends it when
 * empty.
 */
#include "logic/SplashEffect.h"

#include <cstdlib>

#include "rendering/Particle.h"

void SplashEffect::Emit() {
    ParticleEffectItem::Emit();
    SeedParticleRandom();
    if (m_count <= 0.0f) return;
    for (float i = 0.0f; i < m_count; i += 1.0f) {
        // The draw gives whole degrees from 0 to 29 and the next one the sign, so 17 may become
        // -17.
        float a = static_cast<float>(std::rand() % 30);
        if (std::rand() % 2 != 0) a = -a;
        Particle* particle = EmitParticle(m_origin.Xyz(), 0.0f, m_scale, m_color);
        if (particle == nullptr) break;
        particle->force = UnitOrZero(TurnAbout(m_direction, Vector3(0.0f, 0.0f, 1.0f), a)) * m_force;
    }
}

void SplashEffect::Update(float dt) {
    ParticleEffectItem::Update(dt);
    EndBurstWhenEmpty();
}

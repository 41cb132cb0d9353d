/*
 * Throws out a burst of particles that share one random colour, each pushed along an axis tilted
 * by 35 degrees, and lets the burst end once it is empty.
 */
#include "logic/PopEffect.h"

#include <cstdlib>

#include "rendering/Particle.h"

void PopEffect::Emit() {
    ParticleEffectItem::Emit();
    SeedParticleRandom();
    auto channel = []() { return static_cast<float>(std::rand() % 100) / 100.0f; };
    const float r = channel();
    const float g = channel();
    const float b = channel();
    const Vector4 colour(r, g, b, 1.0f);
    int index = 0;
    for (float i = 0.0f; i < m_count; i += 1.0f, ++index) {
        // Index 0 points along +y and 1 along +x; the sign flip makes 2 point along -y and 3 along
        // -x.
        Vector3 direction = index % 2 != 0 ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
        if (index >= 2) direction = direction * -1.0f;
        const float sign = std::rand() % 2 != 0 ? 1.0f : -1.0f;
        direction = TurnAbout(direction, Vector3(0.0f, 0.0f, 1.0f), sign * 35.0f);
        Particle* particle = EmitParticle(m_origin.Xyz(), 0.0f, m_scale, colour);
        if (particle == nullptr) break;
        // The tilt's sign also picks stronger or weaker: a force of 5000 gives 5000 to 6999 or
        // 3001 to 5000.
        const float strength = m_force + sign * static_cast<float>(std::rand() % 2000);
        particle->force = UnitOrZero(direction) * strength;
    }
}

void PopEffect::Update(float dt) {
    ParticleEffectItem::Update(dt);
    EndBurstWhenEmpty();
}

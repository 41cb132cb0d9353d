/*
 * Emits the burst in one pass: each particle draws a random angle, a side of the surface, a start
 * point on that side and a force along the turned tangent. Update runs the base step first, then
 * EndBurstWhenEmpty.
 */
#include "logic/ImpactEffect.h"

#include <cstdlib>

#include "rendering/Particle.h"

namespace {

// rand() mod a whole spread; a spread below 1 gives no offset at all.
float RandomOffset(float spread) {
    const int whole = static_cast<int>(spread);
    return whole >= 1 ? static_cast<float>(std::rand() % whole) : 0.0f;
}

}  // namespace

void ImpactEffect::Emit() {
    ParticleEffectItem::Emit();
    SeedParticleRandom();
    if (m_count <= 0.0f) return;
    const Vector3 tangent(m_normal.y, -m_normal.x, m_normal.z);
    for (float i = 0.0f; i < m_count; i += 1.0f) {
        // The angle is 0 to 29, or mirrored to 151 to 180 with a negative sign, so a particle
        // starts on the side it flies to.
        float a = static_cast<float>(std::rand() % 30);
        float sign = 1.0f;
        if (std::rand() % 2 != 0) {
            a = 180.0f - a;
            sign = -1.0f;
        }
        Vector3 start = m_origin.Xyz() + tangent * (sign * RandomOffset(m_spread));
        start.z += sign * RandomOffset(m_depthSpread);
        Particle* particle = EmitParticle(start, 0.0f, m_scale, m_color);
        if (particle == nullptr) break;
        particle->force = UnitOrZero(TurnAbout(tangent, Vector3(0.0f, 0.0f, 1.0f), a)) * m_force;
    }
}

void ImpactEffect::Update(float dt) {
    ParticleEffectItem::Update(dt);
    EndBurstWhenEmpty();
}

/*
 * Places particles round a circle from angle zero up to a full turn, each rotated by its own angle
 * in degrees.
 */
#include "logic/CirclePathEffect.h"

#include <cmath>

#include "engine/MathUtil.h"
#include "physics/CircleShape.h"

void CirclePathEffect::LayAlong(Shape& path, float spacing) {
    if (path.GetType() != ShapeKind::Circle) return;
    ClearParticles();
    const float radius = path.GetWidth() * 0.5f;
    if (!(radius > 0.0f)) return;
    // A spacing wider than the circle has no angle step: nothing is laid.
    const float step = std::asin(spacing / radius);
    // Negated so that a NaN step fails too: a spacing of 3 on a radius of 2 gives asin(1.5), which
    // is NaN.
    if (!(step > 0.0f)) return;
    const Vector3 centre = path.GetPosition().Xyz();
    for (float theta = 0.0f; theta < 2.0f * kPi; theta += step) {
        const Vector3 at = centre + Vector3(std::cos(theta), std::sin(theta), 0.0f) * radius;
        if (EmitParticle(at, theta * 57.295776f, m_scale, m_color) == nullptr) return;
    }
}

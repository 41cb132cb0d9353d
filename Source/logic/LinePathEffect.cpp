/*
 * Replaces the effect's particles with a row starting at the line's end point; length 10 at
 * spacing 4 places them at 0, 4 and 8.
 */
#include "logic/LinePathEffect.h"

#include "physics/LineShape.h"

void LinePathEffect::LayAlong(Shape& path, float spacing) {
    if (path.GetType() != ShapeKind::Line) return;
    auto& line = static_cast<LineShape&>(path);
    ClearParticles();
    const float angle = PathAngleDegrees(line.m_direction);
    for (float s = 0.0f; s < line.m_length; s += spacing) {
        if (EmitParticle(line.m_end + line.m_direction * s, angle, m_scale, m_color) == nullptr) return;
    }
}

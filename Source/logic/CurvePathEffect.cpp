/*
 * Walks the segments of a curve in small parameter steps, laying a particle at the start of each
 * segment and again whenever the straight distance from the last one exceeds the spacing.
 */
#include "logic/CurvePathEffect.h"

#include "physics/CurveShape.h"

void CurvePathEffect::LayAlong(Shape& path, float spacing) {
    if (path.GetType() != ShapeKind::Curve) return;
    auto& curve = static_cast<CurveShape&>(path);
    if (m_clearFirst) ClearParticles();
    for (const BezierSegment& segment : curve.m_segments) {
        float t = 0.0f;
        while (t <= 1.0f) {
            const Vector3 laid = segment.PointAt(t);
            if (EmitParticle(laid, PathAngleDegrees(segment.TangentAt(t)), m_scale, m_color) == nullptr) return;
            // Stepping before testing guarantees progress, even with a spacing of zero.
            do {
                t += kParameterStep;
            } while (t <= 1.0f && (segment.PointAt(t) - laid).Length() <= spacing);
        }
    }
}

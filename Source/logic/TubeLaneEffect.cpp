#include "logic/TubeLaneEffect.h"

namespace {

// The unit normal of the curve in the xy plane at t; at a cusp, where the
// tangent vanishes, the normal of the chord stands in.
Vector3 NormalAt(const BezierSegment& segment, float t) {
    Vector3 tangent = segment.TangentAt(t);
    if (tangent.LengthSquared() == 0.0f) {
        Vector3 chord = segment.m_controlPoints[3] - segment.m_controlPoints[0];
        tangent = Vector3(chord.x, chord.y, 0.0f).Normalized();
    }
    return Vector3(tangent.y, -tangent.x, 0.0f);
}

BezierSegment OffsetSegment(const BezierSegment& segment, float distance) {
    // The inner control points move with the normals at their ends, which
    // keeps each lane's tangents parallel to the tube's at the joins.
    Vector3 n0 = NormalAt(segment, 0.0f) * distance;
    Vector3 n1 = NormalAt(segment, 1.0f) * distance;
    const Vector3* p = segment.m_controlPoints;
    return BezierSegment(p[0] + n0, p[1] + n0, p[2] + n1, p[3] + n1);
}

}  // namespace

void TubeLaneEffect::BuildLanes(CurveShape* curve) {
    m_curve = curve;
    m_laneA.Clear();
    m_laneB.Clear();
    if (curve == nullptr) return;
    for (const BezierSegment& segment : curve->m_segments) {
        m_laneA.AddSegment(OffsetSegment(segment, kLaneOffset));
        m_laneB.AddSegment(OffsetSegment(segment, -kLaneOffset));
    }
    m_laneA.ComputeBounds(true);
    m_laneB.ComputeBounds(true);
}

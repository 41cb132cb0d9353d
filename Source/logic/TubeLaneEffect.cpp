#include "logic/TubeLaneEffect.h"

namespace {

// The tangents are taken at thirds of the segment, one for each control point.
constexpr float kControlPointParameter = 0.3333f;

}  // namespace

void TubeLaneEffect::BuildLanes(CurveShape* curve) {
    m_path = curve;
    m_laneA.Clear();
    m_laneB.Clear();
    if (curve == nullptr) return;
    for (const BezierSegment& segment : curve->m_segments) {
        Vector3 a[4];
        Vector3 b[4];
        for (int k = 0; k < 4; ++k) {
            // The control points are moved, not the curve's points; a cusp's
            // zero tangent leaves its point where it is.
            const Vector3 tangent = segment.TangentAt(static_cast<float>(k) * kControlPointParameter);
            const Vector3 normal(tangent.y, -tangent.x, tangent.z);
            a[k] = segment.m_controlPoints[k] - normal * kLaneOffset;
            b[k] = segment.m_controlPoints[k] + normal * kLaneOffset;
        }
        m_laneA.AddSegment(BezierSegment(a[0], a[1], a[2], a[3]));
        m_laneB.AddSegment(BezierSegment(b[0], b[1], b[2], b[3]));
    }
    m_laneA.ComputeBounds(true);
    m_laneB.ComputeBounds(true);
}

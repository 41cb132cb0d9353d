/*
 * Keeps a chain of Bezier segments twice: as the segments themselves and as one flat list of their
 * control points. Searching and drawing read the segments, while the bounds are taken from the
 * flat list, so whatever changes one list has to change the other alike. Adding and clearing leave
 * the extents and position as they were until ComputeBounds runs; rotating and copying run it
 * themselves.
 */
#include "physics/CurveShape.h"

#include <cmath>

#include "physics/DebugShapes.h"

namespace {

constexpr float kDebugLineWidth = 2.0f;
constexpr float kDrawStep = 0.05f;
constexpr float kGameplayPlaneZ = -200.0f;
// The best distance a segment has to beat to be chosen.
constexpr float kFarDistance = 100000.0f;
constexpr float kEndTolerance = 0.001f;

}  // namespace

// A joint is stored once, on the understanding that a segment starts where the one before it
// ended: two segments give 4 + 3 = 7 points.
void CurveShape::AppendControlPoints(const BezierSegment& segment) {
    int first = m_controlPoints.size() < 4 ? 0 : 1;
    for (int k = first; k < 4; ++k) m_controlPoints.push_back(segment.m_controlPoints[k]);
}

void CurveShape::AddSegment(BezierSegment segment) {
    m_segments.push_back(segment);
    AppendControlPoints(segment);
}

void CurveShape::Clear() {
    m_controlPoints.clear();
    m_segments.clear();
}

// The box encloses the control points, and so the whole curve, but it can be larger than the curve
// itself. Without recentre only the extents change, except that an empty curve goes back to the
// origin either way.
void CurveShape::ComputeBounds(bool recentre) {
    if (m_controlPoints.empty()) {
        m_halfWidth = 0.0f;
        m_halfHeight = 0.0f;
        m_position = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    float minX = 1e9f, minY = 1e9f, maxX = -1e10f, maxY = -1e10f;
    for (const Vector3& p : m_controlPoints) {
        if (p.x < minX) minX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.x > maxX) maxX = p.x;
        if (p.y > maxY) maxY = p.y;
    }
    m_halfWidth = std::fabs(maxX - minX) * 0.5f;
    m_halfHeight = std::fabs(maxY - minY) * 0.5f;
    if (recentre) {
        m_position.x = (minX + maxX) * 0.5f;
        m_position.y = (minY + maxY) * 0.5f;
        m_position.z = m_controlPoints.front().z;
    }
}

int CurveShape::FindClosestSegment(const Vector3& point, float& t, bool atEnd) {
    if (m_segments.empty()) {
        t = 0.0f;
        return kNoSegment;
    }
    int best = 0;
    float bestDistance = kFarDistance;
    // The strict comparison gives a tie, such as a point nearest to a shared joint, to the earlier
    // segment. If nothing is nearer than kFarDistance, segment 0 stands.
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        float d = m_segments[i].ClosestPoint(point).Xyz().DistanceTo(point);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    t = m_segments[best].ClosestParameter(point);
    int last = static_cast<int>(m_segments.size()) - 1;
    // The answer can lie one step outside the chain, so check it before using it as an index. With
    // three segments and atEnd set, best 2 and t 0.9995 give 3.
    if (atEnd) {
        if (best == last && t >= 1.0f - kEndTolerance && t <= 1.0f + kEndTolerance) {
            return static_cast<int>(m_segments.size());
        }
    } else if (best == 0 && t >= -kEndTolerance && t <= kEndTolerance) {
        return -1;
    }
    return best;
}

bool CurveShape::ContainsPoint(const Vector4&) { return false; }

void CurveShape::Move(float dx, float dy, float dz) {
    Shape::Move(dx, dy, dz);
    // A translation leaves the extents alone, so the bounds need no new pass.
    for (BezierSegment& segment : m_segments) segment.Translate(dx, dy, dz);
    Vector3 delta(dx, dy, dz);
    for (Vector3& p : m_controlPoints) p += delta;
}

void CurveShape::Rotate(float degrees) {
    Matrix4 rotation = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees);
    // Emptied first so that the rebuild takes all four points of the first segment again.
    m_controlPoints.clear();
    for (BezierSegment& segment : m_segments) {
        // Each segment turns about its own centre, then that centre is carried round m_position.
        // With m_position at x 10 and a centre at x 14, half a turn takes the offset from 4 to -4,
        // and the segment ends at x 6.
        segment.RotateAboutCentre(rotation);
        segment.Translate(-m_position.x, -m_position.y, -m_position.z);
        Vector3 c = segment.m_centre.Xyz();
        Vector3 turned = rotation.RotateVector(c);
        segment.Translate(turned.x - c.x, turned.y - c.y, turned.z - c.z);
        segment.Translate(m_position.x, m_position.y, m_position.z);
        AppendControlPoints(segment);
    }
    // This moves m_position to the middle of the new box, so it has to wait until every segment
    // has turned about the old one.
    ComputeBounds(true);
}

float CurveShape::GetWidth() { return 2.0f * m_halfWidth; }
float CurveShape::GetHeight() { return 2.0f * m_halfHeight; }

void CurveShape::DebugDraw(Graphics& graphics, const Vector4& colour) {
    const Vector3 camera = DebugShapes::CameraPosition(graphics);
    float markerRadius = std::fabs(kGameplayPlaneZ - camera.z) / 250.0f + 30.0f;
    for (const BezierSegment& segment : m_segments) {
        float t0 = 0.0f;
        float t1 = kDrawStep;
        while (t1 <= 1.0f) {
            DebugShapes::Line(graphics, segment.PointAt(t0), segment.PointAt(t1), kDebugLineWidth, colour);
            t0 = t1;
            t1 += kDrawStep;
        }
        // Adding up float steps may stop short of 1, so this line closes whatever gap is left.
        DebugShapes::Line(graphics, segment.PointAt(t0), segment.PointAt(1.0f), kDebugLineWidth, colour);
        for (int k = 0; k < 3; ++k) {
            DebugShapes::Line(graphics, segment.m_controlPoints[k], segment.m_controlPoints[k + 1], kDebugLineWidth,
                              colour);
            DebugShapes::Circle(graphics, segment.m_controlPoints[k], markerRadius, markerRadius, kDebugLineWidth,
                                colour);
        }
        DebugShapes::Circle(graphics, segment.m_controlPoints[3], markerRadius, markerRadius, kDebugLineWidth, colour);
    }
}

void CurveShape::CopyFrom(Shape& other) {
    if (other.GetType() != ShapeKind::Curve) return;
    auto& curve = static_cast<CurveShape&>(other);
    SetPosition(curve.GetPosition());
    // Index walk: copying a curve into itself appends to the vector it reads.
    std::size_t count = curve.m_segments.size();
    // AddSegment takes its segment by value, so the element is copied before the vector can
    // reallocate.
    for (std::size_t i = 0; i < count; ++i) AddSegment(curve.m_segments[i]);
    ComputeBounds(true);
}

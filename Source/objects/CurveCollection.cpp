/*
 * Lays members along a chain of Bezier segments by stepping the curve parameter and measuring
 * straight-line distance from the last reference point. A stretch of the curve is laid out by
 * storing its limits in the range fields and then running the same walk, which clears m_inRange
 * when it ends. Path-aligned members are turned to the curve's normal as they are placed.
 */
#include "objects/CurveCollection.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"
#include "engine/Matrix4.h"
#include "objects/ObjectType.h"
#include "physics/CurveShape.h"

namespace {

constexpr float kRadiansToDegrees = 57.2957763671875f;
constexpr float kAlignedWithin = 0.01f;

}  // namespace

CurveCollection::CurveCollection(GameEngine& engine) : ShapeCollection(engine) {
    m_type = ObjectType::CurveCollection;
    m_name = "CurveCollection";
    m_moverKind = 2;
}

CurveShape* CurveCollection::GetCurve() const {
    // Null for a missing path or one of another kind, so the cast only ever sees a curve.
    return m_path != nullptr && m_path->GetType() == ShapeKind::Curve ? static_cast<CurveShape*>(m_path) : nullptr;
}

void CurveCollection::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    FollowPath();
}

void CurveCollection::Start() {
    FollowPath();
    ShapeCollection::Start();
}

void CurveCollection::BuildShapes() { BuildPath(ShapeKind::Curve); }

void CurveCollection::AlignToCurve(Object* member, const Vector3& tangent) {
    // The tangent turned a quarter clockwise in the xy plane: (1, 0) becomes (0, -1).
    const Vector3 normal(tangent.y, -tangent.x, tangent.z);
    const Vector3 up = member->m_up.Xyz();
    if (up.IsWithin(normal, kAlignedWithin)) return;
    // Rounding can push the dot product just past 1, where acos has no value; the clamp prevents
    // that.
    const float degrees = std::acos(std::clamp(up.Dot(normal), -1.0f, 1.0f)) * kRadiansToDegrees;
    const Vector3 axis = up.Cross(normal);
    if (member->GetType() == ObjectType::ArtProp) {
        // An art prop is turned about the axis in space, while the other kinds turn in the plane
        // and need only a signed angle.
        member->Transform(Matrix4::AxisAngle(axis, degrees));
    } else {
        // acos gives no sign, so the axis supplies it: from up (0, 1) to normal (1, 0) the axis
        // has z = -1, and the turn is -90 degrees.
        member->Rotate(axis.z < 0.0f ? -degrees : degrees);
    }
}

void CurveCollection::LayOutMembers(Object* member, float separation) {
    CurveShape* curve = GetCurve();
    if (curve == nullptr || member == nullptr) return;
    if (curve->m_segments.empty()) {
        m_inRange = 0;
        m_separation = separation;
        return;
    }
    // A spacing of nothing or less would place members on one spot for ever.
    if (!(member->GetWidth() / 2.0f + separation > 0.0f)) {
        ConsoleLine("CurveCollection",
                    "A curve collection was not laid out: member width %g with separation %g does not advance",
                    static_cast<double>(member->GetWidth()), static_cast<double>(separation));
        return;
    }

    Vector3 reference;
    // The last member placed on a segment whose end came before the next gap was full. The next
    // segment goes on measuring from it instead of placing a new member at the join.
    Object* carried = nullptr;
    const std::size_t count = curve->m_segments.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_inRange && (i < m_firstSegment || i > m_lastSegment)) continue;
        const BezierSegment segment = curve->m_segments[i];
        float t = 0.0f;
        while (true) {
            // The start limit counts only on the first segment and the end limit only on the last.
            // From segment 1 at 0.5 to segment 3 at 0.25, segment 2 is walked whole.
            const bool allowed = !m_inRange || ((i != m_firstSegment || t >= m_startParameter) &&
                                                (i != m_lastSegment || t <= m_endParameter));
            if (!allowed) {
                t += kParameterStep;
                if (t > 1.0f) {
                    carried = nullptr;
                    break;
                }
                continue;
            }
            Object* placed = carried;
            carried = nullptr;
            if (placed == nullptr) {
                placed = MakeMember(member, i == 0 && t == 0.0f);
                // Members already placed stay; the range is still cleared so that it does not
                // limit a later full layout.
                if (placed == nullptr) {
                    m_inRange = 0;
                    m_separation = separation;
                    return;
                }
                if (placed->HasFlag(ObjectFlags::PathAligned)) AlignToCurve(placed, segment.TangentAt(t));
                AddChild(placed);
                const Vector3 point = segment.PointAt(t);
                placed->SetPosition(point.x, point.y, point.z, 0.0f);
                // At a join the reference stays the last member's; where the
                // segments do not meet it moves on, or the walk never would.
                const float spacing = placed->GetWidth() / 2.0f + separation;
                if (!(t == 0.0f && i != 0) || reference.DistanceTo(point) > spacing) reference = point;
            }
            const float spacing = placed->GetWidth() / 2.0f + separation;
            // Steps until the distance exceeds the spacing, so gaps come out slightly larger than
            // asked. A width of 40 with separation 10 gives a spacing of 30.
            while (t <= 1.0f) {
                if (reference.DistanceTo(segment.PointAt(t)) > spacing) break;
                t += kParameterStep;
            }
            if (t > 1.0f) {
                carried = placed;
                break;
            }
        }
    }
    m_inRange = 0;
    m_separation = separation;
}

void CurveCollection::LayOutMembersInRange(Object* member, float separation, uint32_t segmentA, uint32_t segmentB,
                                           float parameterA, float parameterB) {
    m_inRange = 1;
    if (segmentA > segmentB) {
        m_firstSegment = segmentB;
        m_lastSegment = segmentA;
        m_startParameter = parameterA;
        m_endParameter = parameterB;
    } else {
        m_firstSegment = segmentA;
        m_lastSegment = segmentB;
        // Within one segment the parameters are sorted, so 0.8 and 0.2 walk from 0.2 to 0.8.
        if (segmentA == segmentB) {
            m_startParameter = std::min(parameterA, parameterB);
            m_endParameter = std::max(parameterA, parameterB);
        } else {
            m_startParameter = parameterA;
            m_endParameter = parameterB;
        }
    }
    LayOutMembers(member, separation);
}

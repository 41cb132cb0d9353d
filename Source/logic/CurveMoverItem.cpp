/*
 * Moves the owner by asking the curve, on each call, for the segment nearest to it, storing that
 * segment and its parameter t, and letting Steer turn them into a sideways correction and a
 * velocity along the tangent. Running off an end either halts the owner and sets the direction,
 * or, when wrapping, puts it back at the start.
 */
#include "logic/CurveMoverItem.h"

#include <cmath>

#include "objects/Interactable.h"

void CurveMoverItem::Steer(float sign) {
    Interactable* owner = GetOwner();
    if (owner == nullptr || m_segment < 0 || m_segment >= SegmentCount()) return;
    const BezierSegment& segment = m_curve.m_segments[static_cast<std::size_t>(m_segment)];
    const Vector3 tangent = segment.TangentAt(m_t);
    const Vector3 point = segment.PointAt(m_t);
    // Hold the owner to the curve in the coordinate the curve does not run
    // along, so the correction never fights the motion.
    const Vector4& p = owner->m_position;
    // With a tangent of (1, 3) the curve runs mostly along y, so only x is set from the curve;
    // with (3, 1) only y is.
    if (std::fabs(tangent.y) > std::fabs(tangent.x)) {
        owner->SetPosition(point.x, p.y, p.z, p.w);
    } else {
        owner->SetPosition(p.x, point.y, p.z, p.w);
    }
    SetOwnerVelocity(tangent * (sign * m_speed));
}

void CurveMoverItem::MoveForward() {
    Vector3 position;
    if (!OwnerPosition(position)) return;
    float t = 0.0f;
    const int32_t found = m_curve.FindClosestSegment(position, t, true);
    // A curve without segments leads nowhere.
    if (found == CurveShape::kNoSegment) {
        Halt();
        return;
    }
    if (found >= SegmentCount()) {
        Halt();
        m_t = 1.0f;
        m_direction = 1;
        m_segment = SegmentCount() - 1;
        // A ForthBack mover also pauses at this far end; the other types just halt with the
        // direction set to 1.
        if (m_movementType == MovementType::ForthBack) {
            m_paused = 1;
            m_pausedAtEnd = 1;
        }
        return;
    }
    // A negative result here means before the start, so the owner is steered by segment 0.
    m_segment = found < 0 ? 0 : found;
    m_t = t;
    Steer(1.0f);
}

void CurveMoverItem::MoveBackward() {
    Vector3 position;
    if (!OwnerPosition(position)) return;
    float t = 0.0f;
    const int32_t found = m_curve.FindClosestSegment(position, t, false);
    if (found == CurveShape::kNoSegment) {
        Halt();
        return;
    }
    if (found < 0) {
        Halt();
        m_t = 0.0f;
        m_direction = 0;
        m_segment = 0;
        return;
    }
    m_segment = found >= SegmentCount() ? SegmentCount() - 1 : found;
    m_t = t;
    Steer(-1.0f);
}

void CurveMoverItem::MoveWrapAround() {
    Vector3 position;
    if (!OwnerPosition(position)) return;
    float t = 0.0f;
    int32_t found = m_curve.FindClosestSegment(position, t, true);
    if (found == CurveShape::kNoSegment) {
        Halt();
        return;
    }
    if (found >= SegmentCount()) {
        PlaceOwner(m_curve.m_segments.front().PointAt(0.0f));
        ++m_laps;
        // The search result still names the end of the curve; segment 0 at t 0 matches where the
        // owner was just put.
        found = 0;
        t = 0.0f;
    }
    m_segment = found < 0 ? 0 : found;
    m_t = t;
    Steer(1.0f);
}

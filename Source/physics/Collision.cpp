#include "physics/Collision.h"

#include <algorithm>
#include <cmath>

#include "engine/Matrix4.h"
#include "engine/MathUtil.h"
#include "physics/BoxShape.h"
#include "physics/CircleShape.h"
#include "physics/CurveShape.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "physics/RigidBody.h"

namespace {

// The line test looks one fixed step ahead along the moving body's velocity.
constexpr float kLookAhead = 0.016f;
// A free body whose centre, a step ahead, comes this close to touching a
// bare line's plane still touches it (with no penetration): a body resting on
// a line is lifted clear of it by a step's fall, and then met the plane
// exactly a step ahead, so that without this it touched the line every other
// step only and what rested on it lost its footing. The reach is more than a
// step's fall under gravity (100.8 x 0.016 x 0.016, about 0.026): a body
// that met the line with two steps' fall in it was lifted by twice that, and
// a shorter reach left the line out of touch at the next step, so the body
// fell freely every other step for ever. And a touch without depth
// holds a body that others push into the line, which has no inside to push
// it back out of. A closed outline's edges keep the strict test: what is
// pushed into a land comes back out through its nearest edge, beside what
// pushed it, where a touch would hold it wedged. Masses held by rods keep it
// too: their rods hold them where the line leaves them, and ropes and the
// snake move as they always have.
constexpr float kRestingTouch = 0.05f;

// Most bodies are in no group: that is seen here, without the call.
bool ShareGroup(const RigidBody* a, const RigidBody* b) {
    return a != nullptr && b != nullptr && !a->m_noCollideGroups.empty() && !b->m_noCollideGroups.empty() &&
           a->SharesNoCollideGroup(*b);
}

bool IsActive(const RigidBody* body) { return body == nullptr || body->HasFlag(ObjectFlags::Active); }

// A body that no rod holds.
bool FreeBody(const RigidBody* body) { return body != nullptr && body->m_rodPartners.empty(); }

bool OutsideBox(const Vector3& local, float margin, float halfWidth, float halfHeight) {
    return std::fabs(local.x) - margin > halfWidth || std::fabs(local.y) - margin > halfHeight;
}

// A copy of v with unit length; a zero v stays zero.
Vector3 Unit(Vector3 v) {
    v.Normalize();
    return v;
}

// The two "beside the segment" conditions the line tests share: the centre is
// on the begin side of the end point and not beyond the begin point by more
// than about the margin.
bool BesideSegment(const LineShape& line, const Vector3& v, float margin) {
    if (line.m_direction.Dot(v) <= 0.0f) return false;
    Vector3 segment = line.m_direction * line.m_length;
    return std::fabs(segment.Dot(Unit(v))) > v.Length() - margin;
}

// The push of the line's plane on a's circle of that radius, its centre
// taken one step ahead: none when it will be clear of the plane by then, by
// the touch distance or more for a free body.
std::optional<Contact> PlanePush(const Shape& a, const LineShape& line, float radius, float touch) {
    RigidBody* ownerA = a.m_owner;
    Vector3 c = a.m_position.Xyz();
    Vector3 ahead = ownerA != nullptr ? c + ownerA->m_velocity * kLookAhead : c;
    float s = line.m_normal.Dot(ahead) - line.m_planeOffset - radius;
    const bool deep = s < 0.0f;
    if (!deep && !(s < touch && FreeBody(ownerA))) return std::nullopt;

    Contact contact;
    contact.bodyA = ownerA;
    contact.restitution = std::max(a.m_restitution, line.m_restitution);
    contact.friction = std::max(a.m_friction, line.m_friction);
    contact.penetration = std::max(-s, 0.0f);
    contact.normal = line.m_normal;
    // A body that only touches a wall it slides down or a ceiling it falls
    // from does not feel it: a character would take the wall for ground.
    contact.felt = deep || line.m_normal.Dot(ownerA->m_velocity) < 0.0f;
    return contact;
}

// The line test with the line read as a part of lineOwner's body: the
// plane's push on a circle beside the segment.
std::optional<Contact> LineContact(const Shape& a, const LineShape& line, const RigidBody* lineOwner,
                                   float touch = 0.0f) {
    if (ShareGroup(a.m_owner, lineOwner)) return std::nullopt;
    const float radius = MovingRadius(a);
    std::optional<Contact> contact = PlanePush(a, line, radius, touch);
    if (!contact) return std::nullopt;
    Vector3 v(a.m_position.x - line.m_end.x, a.m_position.y - line.m_end.y, 0.0f);
    if (!BesideSegment(line, v, radius)) return std::nullopt;
    return contact;
}

// True when the point lies inside the closed outline: a ray from it toward +x
// crosses the edges an odd number of times (x and y only).
bool InsideOutline(const PolygonShape& polygon, const Vector3& c) {
    bool inside = false;
    for (const LineShape& edge : polygon.m_edges) {
        const Vector3& p = edge.m_begin;
        const Vector3& q = edge.m_end;
        if ((p.y > c.y) == (q.y > c.y)) continue;
        float crossingX = p.x + (c.y - p.y) / (q.y - p.y) * (q.x - p.x);
        if (crossingX > c.x) inside = !inside;
    }
    return inside;
}

// Squared distance in x and y from the point to the segment.
float SegmentDistanceSquared(const LineShape& edge, const Vector3& c) {
    float ex = edge.m_begin.x - edge.m_end.x;
    float ey = edge.m_begin.y - edge.m_end.y;
    float dx = c.x - edge.m_end.x;
    float dy = c.y - edge.m_end.y;
    float lengthSquared = ex * ex + ey * ey;
    float t = lengthSquared > 0.0f ? std::clamp((dx * ex + dy * ey) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    float ox = dx - t * ex;
    float oy = dy - t * ey;
    return ox * ox + oy * oy;
}

// A centre that something pushed through an edge lies behind that edge, so
// the facing walk passes over it, and behind every other edge near it. It is
// pushed back out through the edge nearest to it, by the line test's sums
// without the test of lying beside the segment (the nearest point may be a
// corner): as far as a circle resting on that edge.
std::optional<PolygonContact> SunkContact(const PolygonShape& polygon, const Shape& a) {
    if (!polygon.m_closed) return std::nullopt;
    Vector3 c = a.m_position.Xyz();
    if (!InsideOutline(polygon, c)) return std::nullopt;
    if (ShareGroup(a.m_owner, polygon.m_owner)) return std::nullopt;

    const LineShape* nearest = nullptr;
    float nearestSquared = 0.0f;
    for (const LineShape& edge : polygon.m_edges) {
        if (edge.m_length == 0.0f) continue;
        float d = SegmentDistanceSquared(edge, c);
        if (nearest == nullptr || d < nearestSquared) {
            nearest = &edge;
            nearestSquared = d;
        }
    }
    if (nearest == nullptr) return std::nullopt;

    // None when it is already leaving fast enough to be clear by the next step.
    std::optional<Contact> contact = PlanePush(a, *nearest, MovingRadius(a), 0.0f);
    if (!contact) return std::nullopt;
    return PolygonContact{*contact, nearest};
}

}  // namespace

float MovingRadius(const Shape& shape) {
    switch (shape.GetType()) {
        case ShapeKind::Circle: return static_cast<const CircleShape&>(shape).m_radius;
        case ShapeKind::Box: return static_cast<const BoxShape&>(shape).m_halfWidth;
        case ShapeKind::Polygon: return static_cast<const PolygonShape&>(shape).m_halfWidth;
        case ShapeKind::Curve: return static_cast<const CurveShape&>(shape).m_halfWidth;
        default: return 0.0f;
    }
}

std::optional<Contact> CircleCircleContact(const Shape& a, const CircleShape& b) {
    // The distance first: most pairs that reach here do not touch, and the
    // group and activity checks only refuse, so the order does not change
    // the answer.
    float radiusA = MovingRadius(a);
    Vector3 d(a.m_position.x - b.m_position.x, a.m_position.y - b.m_position.y, a.m_position.z - b.m_position.z);
    float distanceSquared = d.Dot(d);
    float reach = radiusA + b.m_radius;
    RigidBody* ownerA = a.m_owner;
    RigidBody* ownerB = b.m_owner;
    const bool deep = distanceSquared < reach * reach;
    if (!deep) {
        // Two free bodies this close still touch, without depth: a pair
        // resolved to a hair of overlap drifts apart by more than the hair
        // when another contact moves one of them, and the upper one then fell
        // a step before the lower caught it again, every few steps. Masses
        // held by rods keep the strict test, as at a line.
        const float touching = reach + kRestingTouch;
        if (!(distanceSquared < touching * touching) || !FreeBody(ownerA) || !FreeBody(ownerB)) return std::nullopt;
    }
    if (ShareGroup(ownerA, ownerB)) return std::nullopt;
    if (!IsActive(ownerA) || !IsActive(ownerB)) return std::nullopt;

    Contact contact;
    if (distanceSquared == 0.0f) {
        contact.penetration = radiusA;
        contact.normal = Vector3(1.0f, 0.0f, 0.0f);
    } else {
        contact.penetration = std::max(reach - std::sqrt(distanceSquared), 0.0f);
        contact.normal = Unit(d);
        contact.normal.z = 0.0f;
    }
    // A touch without depth of bodies that do not close on each other shows
    // in neither body's contact lists.
    if (!deep) {
        Vector3 closing = ownerA->m_velocity;
        closing -= ownerB->m_velocity;
        contact.felt = closing.Dot(contact.normal) < 0.0f;
    }
    contact.bodyA = ownerA;
    contact.bodyB = ownerB != nullptr && !ownerB->m_static ? ownerB : nullptr;
    contact.restitution = std::max(a.m_restitution, b.m_restitution);
    contact.friction = std::max(a.m_friction, b.m_friction);
    return contact;
}

std::optional<Contact> CircleLineContact(const Shape& a, const LineShape& line) {
    return LineContact(a, line, line.m_owner, kRestingTouch);
}

std::optional<PolygonContact> CirclePolygonContact(const PolygonShape& polygon, const Shape& a) {
    Vector3 c = a.m_position.Xyz();
    float boundingRadius = a.m_owner != nullptr ? a.m_owner->m_boundingCircle.radius : MovingRadius(a);
    for (const LineShape& edge : polygon.m_edges) {
        Vector3 m = edge.m_midpoint - c;
        // An edge whose back faces the circle cannot push it.
        if (edge.m_normal.Dot(m) > 0.0f) continue;
        float reach = boundingRadius + edge.m_length * 0.5f;
        if (!(m.Dot(m) < reach * reach)) continue;
        if (auto contact = LineContact(a, edge, polygon.m_owner)) return PolygonContact{*contact, &edge};
    }
    return SunkContact(polygon, a);
}

std::optional<Contact> CircleBoxContact(const Shape& a, const BoxShape& box) {
    RigidBody* ownerA = a.m_owner;
    RigidBody* ownerB = box.m_owner;
    if (ShareGroup(ownerA, ownerB)) return std::nullopt;
    if (!IsActive(ownerA) || !IsActive(ownerB)) return std::nullopt;

    Vector3 c = a.m_position.Xyz();
    float r = MovingRadius(a);
    Vector3 q = IntoTurnedFrame(c.x - box.m_position.x, c.y - box.m_position.y, c.z - box.m_position.z, box.m_angle);
    if (OutsideBox(q, r, box.m_halfWidth, box.m_halfHeight)) return std::nullopt;

    Vector3 k(std::clamp(q.x, -box.m_halfWidth, box.m_halfWidth), std::clamp(q.y, -box.m_halfHeight, box.m_halfHeight),
              0.0f);
    Vector3 offset = k - q;
    float distanceSquared = offset.Dot(offset);
    // A centre inside the box has no outside point to be pushed toward.
    if (distanceSquared > r * r || distanceSquared == 0.0f) return std::nullopt;

    Matrix4 turn = Matrix4::RotationZ(box.m_angle * kDegreesToRadians);
    Vector3 closest = turn.RotateVector(k) + box.m_position.Xyz();

    Contact contact;
    contact.bodyA = ownerA;
    contact.restitution = std::max(a.m_restitution, box.m_restitution);
    contact.friction = std::max(a.m_friction, box.m_friction);
    contact.penetration = r - std::sqrt(distanceSquared);
    contact.normal = Unit(c - closest);
    contact.normal.z = 0.0f;
    return contact;
}

bool OverlapCircles(const Shape& s, const Shape& t) {
    float reach = MovingRadius(s) + MovingRadius(t);
    Vector3 d = s.m_position.Xyz() - t.m_position.Xyz();
    return d.Dot(d) < reach * reach;
}

bool OverlapCircleLine(const LineShape& line, const Shape& a) {
    Vector3 c = a.m_position.Xyz();
    float radius = MovingRadius(a);
    Vector3 v(c.x - line.m_end.x, c.y - line.m_end.y, 0.0f);
    if (!(std::fabs(line.m_normal.Dot(c) - line.m_planeOffset) < radius)) return false;
    return BesideSegment(line, v, radius);
}

bool OverlapCircleBox(const Shape& a, const BoxShape& box) {
    Vector3 c = a.m_position.Xyz();
    // A box's angle is its own field; no shape kind answers another.
    Vector3 local = IntoTurnedFrame(c.x - box.m_position.x, c.y - box.m_position.y, c.z, box.m_angle);
    return !OutsideBox(local, MovingRadius(a), box.m_halfWidth, box.m_halfHeight);
}

bool CircleNearLine(const LineShape& line, const Vector4& point, float margin) {
    Vector3 v(point.x - line.m_end.x, point.y - line.m_end.y, 0.0f);
    if (!(std::fabs(line.m_normal.Dot(Vector3(point.x, point.y, 0.0f)) - line.m_planeOffset) < margin)) return false;
    return BesideSegment(line, v, margin);
}

bool CircleNearCircle(const CircleShape& circle, float margin, const Vector3& point) {
    Vector3 d = point - circle.m_position.Xyz();
    float reach = circle.m_radius + margin;
    return d.Dot(d) < reach * reach;
}

bool PointNearBox(const BoxShape& box, float margin, const Vector3& point) {
    float degrees = box.m_owner != nullptr ? box.m_owner->m_angle : box.m_angle;
    Vector3 local = IntoTurnedFrame(point.x - box.m_position.x, point.y - box.m_position.y, point.z, degrees);
    return !OutsideBox(local, margin, box.m_halfWidth, box.m_halfHeight);
}

/*
 * Keeps a patrol path as two world points and a winding flag, and turns it into lines, facing and
 * velocity for an enemy walking a land's outline. PatrolFeet drops both points onto the outline;
 * the line list and the debug drawing each hand its result to the land's surface walk. Facing and
 * velocity read the same winding flag, so a change to its meaning must reach both.
 */
#include "world/GroundPatroller.h"

#include <algorithm>

#include "engine/Console.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "rendering/Graphics.h"
#include "world/Land.h"

void GroundPatroller::DebugDraw(Graphics& graphics) {
    RigidBody::DebugDraw(graphics);
    DrawPatrolPath(graphics);
}

bool GroundPatroller::PatrolFeet(Land*& land, Vector3& start, Vector3& end) {
    if (!HasParent()) return false;
    land = dynamic_cast<Land*>(m_patrolLand.Get());
    PolygonShape* outline = land != nullptr ? land->GetPolygon() : nullptr;
    if (outline == nullptr || outline->m_edges.empty()) return false;
    // The patrol points stand above the outline by the enemy's offset; the
    // path runs between their feet on the nearest edges.
    auto foot = [outline](const Vector3& point) {
        // The distance itself is dropped: the call is made for the nearest edge it finds, which
        // GetNearestEdge then returns, so the two stay in this order.
        outline->SignedDistance(point);
        const LineShape* edge = outline->GetNearestEdge();
        if (edge == nullptr) return point;
        const Vector3 span = edge->m_end - edge->m_begin;
        const float squared = span.Dot(span);
        // The clamp keeps the foot on the edge: on one running from x 0 to 10, a point at x 13
        // gives 130 / 100 = 1.3, cut to 1, the edge's end. An edge without length yields its first
        // point.
        const float t = squared > 0.0f ? std::clamp((point - edge->m_begin).Dot(span) / squared, 0.0f, 1.0f) : 0.0f;
        return edge->m_begin + span * t;
    };
    start = foot(m_pathStart);
    end = foot(m_pathEnd);
    return true;
}

std::vector<OutlineLine> GroundPatroller::PatrolPath() {
    Land* land = nullptr;
    Vector3 start, end;
    if (!PatrolFeet(land, start, end)) return {};
    return land->SurfacePath(start, end, m_clockWisePath, false);
}

void GroundPatroller::DrawPatrolPath(Graphics& graphics) {
    Land* land = nullptr;
    Vector3 start, end;
    if (PatrolFeet(land, start, end)) land->DrawSurfacePath(graphics, start, end, m_clockWisePath, false);
}

void GroundPatroller::CopyTo(Object* clone) {
    Interactable::CopyTo(clone);
    auto* patroller = dynamic_cast<GroundPatroller*>(clone);
    if (patroller == nullptr) return;
    patroller->m_pathStart = m_pathStart;
    patroller->m_pathEnd = m_pathEnd;
    patroller->m_clockWisePath = m_clockWisePath;
}

void GroundPatroller::Translate(float dx, float dy, float dz) {
    Interactable::Translate(dx, dy, dz);
    if (!PatrolPointsFollow()) return;
    const Vector3 d(dx, dy, dz);
    m_pathStart = m_pathStart + d;
    m_pathEnd = m_pathEnd + d;
}

void GroundPatroller::FaceByPath() { m_direction = Vector4(0.0f, 0.0f, m_clockWisePath ? -1.0f : 1.0f, 0.0f); }

void GroundPatroller::StandAtPathStart() {
    SetPosition(m_pathStart.x, m_pathStart.y, m_pathStart.z, 0.0f);
    m_position.w = 0.0f;
    FaceByPath();
}

PolygonShape* GroundPatroller::PatrolOutline() {
    Object* parent = m_patrolLand.Get();
    if (parent == nullptr) return nullptr;
    auto* land = dynamic_cast<Land*>(parent);
    if (land == nullptr) {
        if (!m_warnedParent) ConsoleLine("Enemy", "the patrol parent of a ground enemy is no land; it stands still");
        m_warnedParent = true;
        return nullptr;
    }
    return land->GetPolygon();
}

Vector3 GroundPatroller::PatrolVelocity(const LineShape& edge) const {
    // An edge's m_direction runs from m_end toward m_begin, against the clockwise walk. On a
    // clockwise path the outward leg therefore gets -m_speed and the way back +m_speed.
    const float s = m_isReturning == m_clockWisePath ? m_speed : -m_speed;
    return edge.m_direction * s;
}

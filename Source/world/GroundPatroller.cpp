#include "world/GroundPatroller.h"

#include "engine/Console.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "rendering/Graphics.h"
#include "world/Land.h"

void GroundPatroller::DebugDraw(Graphics& graphics) {
    RigidBody::DebugDraw(graphics);
    DrawPatrolPath(graphics);
}

void GroundPatroller::DrawPatrolPath(Graphics& graphics) {
    if (!HasParent()) return;
    auto* land = dynamic_cast<Land*>(m_patrolLand.Get());
    PolygonShape* outline = land != nullptr ? land->GetPolygon() : nullptr;
    if (outline == nullptr || outline->m_edges.empty()) return;
    outline->SignedDistance(m_pathStart);
    const Vector3 start = outline->ClosestPointOnEdge(m_pathStart);
    land->DrawSurfacePath(graphics, start, m_pathEnd, m_clockWisePath, false);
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
    const float s = m_isReturning == m_clockWisePath ? m_speed : -m_speed;
    return edge.m_direction * s;
}

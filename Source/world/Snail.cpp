/*
 * Moves the snail along the edge it stands on and eases its body round to that edge's normal. Each
 * update finds the nearest edge, decides whether to adopt it, takes the patrol velocity from it,
 * checks for the end of the leg and then corrects the tilt. The aligning flag and the hold counter
 * together decide when the edge may change.
 */
#include "world/Snail.h"

#include <algorithm>
#include <cmath>

#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "rendering/MeshRenderable.h"

Snail::Snail(GameEngine& engine) : GroundPatroller(engine) {
    m_type = ObjectType::Snail;
    m_scale = Vector3(1.7f, 1.7f, 1.7f);
}

void Snail::Init() {
    Enemy::Init();
    StandAtPathStart();
    if (MeshRenderable* mesh = GetMeshRenderable()) mesh->PlayAnimationIndex(0, 0.0f);
    SelectSnailBasis();
}

void Snail::Reset() {
    Enemy::Reset();
    FaceByPath();
    SelectSnailBasis();
    m_holdFrames = -1;
    m_isAligning = false;
    m_surfaceEdge = nullptr;
    m_nearestEdge = nullptr;
}

void Snail::Update(float dt) {
    Enemy::Update(dt);
    if (IsDead() || !HasFlag(ObjectFlags::Active)) return;
    PolygonShape* outline = PatrolOutline();
    if (outline == nullptr) return;
    // Edges of an outline that was rebuilt are gone.
    if (m_edgeGeneration != PolygonShape::EdgeStorageGeneration()) {
        m_surfaceEdge = nullptr;
        m_nearestEdge = nullptr;
        m_edgeGeneration = PolygonShape::EdgeStorageGeneration();
    }
    const Vector3 here = m_position.Xyz();
    outline->SignedDistance(here);
    // If no edge is found this time, the last one stays in use.
    if (LineShape* nearest = outline->NearestEdge(here)) m_nearestEdge = nearest;
    if (m_nearestEdge == nullptr) return;
    // While the body is aligning or the hold runs, the old edge is kept, so the snail does not
    // flip between two edges at a corner.
    if (!m_isAligning && m_holdFrames == -1) m_surfaceEdge = m_nearestEdge;
    if (m_surfaceEdge == nullptr) m_surfaceEdge = m_nearestEdge;
    if (m_holdFrames >= 0 && ++m_holdFrames >= kHoldFrames) m_holdFrames = -1;

    const Vector3 velocity = PatrolVelocity(*m_surfaceEdge);
    m_velocity = velocity;
    const Vector3 target = m_isReturning ? m_pathStart : m_pathEnd;
    const float speed = velocity.Length();
    // A snail of no speed has no heading to pass its target by.
    if (speed > 0.0f && (velocity * (1.0f / speed)).Dot(here - target) > 0.0f) {
        StartTurn();
        m_velocity = Vector3();
    }
    if (m_isTurning) TurnStep();

    const Vector3& n = m_surfaceEdge->m_normal;
    const float c = m_up.x * n.x + m_up.y * n.y + m_up.z * n.z;
    if (c < 0.999f || c > 1.001f) {
        // The clamp keeps a rounding excess such as 1.0005 out of acos, which would return NaN.
        float a = std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.2957763671875f;
        if (m_up.x * n.y - m_up.y * n.x < 0.0f) a = -a;
        if (std::fabs(a) > 0.1f) m_isAligning = true;
        // A quarter of the remaining angle per update: 40 degrees off turns 10 now, then 7.5.
        Rotate(a * 0.25f);
        UpdateAngleFromUp();
    } else if (m_isAligning) {
        m_isAligning = false;
        // Starts the hold: the edge stays fixed for the next 50 updates.
        m_holdFrames = 0;
    }
}

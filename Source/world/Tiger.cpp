/*
 * Runs the tiger's patrol as a cycle of run, turn, hiss and run back. Update takes the velocity
 * and the up vector from the nearest outline edge, and the arrived, turning and hissing flags mark
 * the stage. The hiss ends by a timer that Init borrows and OnDestroy gives back.
 */
#include "world/Tiger.h"

#include <cmath>

#include "engine/FrameTimer.h"
#include "physics/LineShape.h"
#include "physics/PolygonShape.h"
#include "rendering/AnimationClip.h"
#include "rendering/MeshRenderable.h"

namespace {

void PlayClip(MeshRenderable* mesh, const char* name, bool loop) {
    if (mesh == nullptr) return;
    mesh->PlayAnimation(name, 0.0f);
    // The loop flag belongs to the clip just started, so it is set after the play call. A hiss
    // plays once, a run repeats.
    if (mesh->m_currentClip != nullptr) mesh->m_currentClip->m_loop = loop;
}

}  // namespace

void Tiger::Init() {
    Enemy::Init();
    // A timer already held is kept, so a second Init does not borrow another.
    if (m_hissTimer == nullptr) m_hissTimer = BorrowTimer("hiss");
    StandAtPathStart();
    if (PolygonShape* outline = PatrolOutline()) {
        outline->SignedDistance(m_pathStart);
        if (LineShape* edge = outline->NearestEdge(m_pathStart)) {
            // Stands the tiger upright on its first edge before any update has run.
            m_up = Vector4(edge->m_normal.x, edge->m_normal.y, edge->m_normal.z, 0.0f);
            UpdateAngleFromUp();
        }
    }
}

void Tiger::StartHiss() {
    m_isHissing = true;
    // A negative duration is no hiss at all.
    if (m_hissTimer != nullptr) m_hissTimer->Start(static_cast<unsigned int>(m_hissDuration > 0 ? m_hissDuration : 0));
}

void Tiger::Start() {
    Enemy::Start();
    // The patrol opens with a hiss: the tiger gets no patrol velocity until the timer expires, and
    // is then set on the path start.
    StartHiss();
    m_velocity = Vector3();
}

void Tiger::Reset() {
    Enemy::Reset();
    m_velocity = Vector3();
    FaceByPath();
    m_hasArrived = false;
    m_isReturning = false;
    m_isTurning = false;
    m_isHissing = false;
    if (m_hissTimer != nullptr) m_hissTimer->Stop();
}

void Tiger::OnDestroy() {
    GiveBackTimer(m_hissTimer);
    Enemy::OnDestroy();
}

void Tiger::Update(float dt) {
    Enemy::Update(dt);
    if (IsDead() || !HasFlag(ObjectFlags::Active)) return;
    PolygonShape* outline = PatrolOutline();
    if (outline == nullptr) return;
    const Vector3 here = m_position.Xyz();
    outline->SignedDistance(here);
    LineShape* edge = outline->NearestEdge(here);
    if (edge == nullptr) edge = outline->GetNearestEdge();
    if (edge == nullptr) return;

    const Vector3 target = m_isReturning ? m_pathStart : m_pathEnd;
    // All three axes must be close. For a target at x 500, x 475 is near enough, as 25 is under
    // 30, but x 470 is not.
    if (!m_hasArrived && !m_isTurning && std::fabs(here.x - target.x) < kArrivalDistance &&
        std::fabs(here.y - target.y) < kArrivalDistance && std::fabs(here.z - target.z) < kArrivalDistance) {
        StartTurn();
        m_hasArrived = true;
        m_velocity = Vector3();
    }
    // Velocity stays zero through the turn and the hiss. The arrived flag covers the turn, and
    // below it is cleared in the same update that sets the hissing flag, so no running step slips
    // in between.
    if (!m_hasArrived && !m_isHissing) m_velocity = PatrolVelocity(*edge);
    m_up = Vector4(edge->m_normal.x, edge->m_normal.y, edge->m_normal.z, 0.0f);

    if (m_isTurning) {
        TurnStep();
    } else if (m_hasArrived) {
        m_hasArrived = false;
        StartHiss();
        PlayClip(GetMeshRenderable(), "hiss", false);
    }
    if (m_isHissing && m_hissTimer != nullptr && m_hissTimer->HasExpired()) {
        // It arrived at the end of the leg it has just left.
        const Vector3 end = m_isReturning ? m_pathEnd : m_pathStart;
        // Stopping short leaves the tiger up to 30 units off on each axis; the snap removes that
        // error before the next leg.
        SetPosition(end.x, end.y, end.z, 0.0f);
        m_position.w = 0.0f;
        m_isHissing = false;
        m_hissTimer->Stop();
        PlayClip(GetMeshRenderable(), "run", true);
    }
}

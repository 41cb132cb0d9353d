/*
 * Moves a camera after its target and rebuilds the view on each update. Update picks either the
 * catch-up or the virtual Follow, and both move the camera through ApplyStep, which also records
 * the move in m_lastStep. A catch-up runs until it snaps onto the target point, after which Follow
 * takes over again.
 */
#include "logic/TargetCamera.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "engine/Console.h"
#include "engine/GameEngine.h"
#include "engine/Matrix4.h"
#include "objects/Object.h"

TargetCamera::TargetCamera(GameEngine& engine) : m_engine(&engine) {}

TargetCamera::~TargetCamera() = default;

void TargetCamera::FindTarget() {}

Vector4 TargetCamera::GetTargetPoint() {
    Object* target = m_target.Get();
    // With no target the camera's own position is the answer, which leaves no gap to close.
    if (target == nullptr) return Vector4(m_position.x, m_position.y, m_position.z, 0.0f);
    const Matrix4 orientation = Matrix4::FromAxes(target->m_up.Xyz(), target->m_direction.Xyz());
    const Vector3 point = target->m_position.Xyz() + orientation.RotateVector(target->m_cameraOffset);
    return Vector4(point, 0.0f);
}

void TargetCamera::StartCatchUp(float factor) {
    // Written as a negated test so that a factor that is not a number is refused too.
    if (!(factor > 0.0f)) return;
    m_catchUpFactor = std::min(factor, 1.0f);
    m_catchUp = 1;
}

void TargetCamera::Update(float) {
    // Cleared first, so an update without a target or with a refused step reports no move.
    m_lastStep = Vector3();
    if (Object* target = m_target.Get()) {
        if (m_catchUp) {
            CatchUpStep();
        } else {
            Follow(*target);
        }
    }
    FinishUpdate();
}

void TargetCamera::Follow(Object& target) {
    const Matrix4 orientation = Matrix4::FromAxes(target.m_up.Xyz(), target.m_direction.Xyz());
    const Vector3 desired = target.m_position.Xyz() + orientation.RotateVector(target.m_cameraOffset);
    EaseToward(desired, target.m_cameraSlowDown);
}

void TargetCamera::CatchUpStep() {
    const Vector4 point = GetTargetPoint();
    const Vector3 d(point.x - m_position.x, point.y - m_position.y, point.z - m_position.z);
    // Easing alone only shrinks the gap. At factor 0.5 a gap of 4 becomes 2, then 1, and the next
    // update snaps and ends the catch-up.
    if (d.Length() < kCatchUpSnap) {
        ApplyStep(d);
        m_catchUp = 0;
        return;
    }
    ApplyStep(d * m_catchUpFactor);
}

void TargetCamera::EaseToward(const Vector3& desired, const Vector3& factors) {
    const Vector3 d = desired - m_position.Xyz();
    // A factor of 0.1 on a gap of 50 moves 5, then 4.5; the step does not depend on the frame
    // time.
    ApplyStep(Vector3(d.x * factors.x, d.y * factors.y, d.z * factors.z));
}

void TargetCamera::ApplyStep(const Vector3& step) {
    // A step that is not a number would poison the view for good.
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || !std::isfinite(step.z)) return;
    m_position.x += step.x;
    m_position.y += step.y;
    m_position.z += step.z;
    m_lastStep = step;
}

void TargetCamera::FinishUpdate() {
    m_forward = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    BuildViewMatrix();
}

Object* TargetCamera::FindCharacter(int32_t kind, const char* where) {
    auto query = MakeMessage<MsgGetCharacter>();
    query.kind = kind;
    m_engine->Bus().Broadcast(query);
    // The answer is read straight after the broadcast, and a dead character counts as none.
    if (query.character == nullptr || query.character->IsDead()) {
        ConsoleLine(where, "there is no character of kind %d to follow", kind);
        return nullptr;
    }
    m_target = query.character;
    return query.character;
}

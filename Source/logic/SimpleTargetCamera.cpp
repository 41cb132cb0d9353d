/*
 * Places the camera relative to its target in one of two ways. Normally it sits exactly at the eye
 * offset and looks toward the look offset; while approaching, it moves and turns by fixed steps
 * per update. m_currentOffset carries the approach from one update to the next, relative to the
 * target, so a moving target takes the camera along.
 */
#include "logic/SimpleTargetCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/MathUtil.h"
#include "engine/Matrix4.h"
#include "objects/Object.h"

namespace {

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

void SimpleTargetCamera::SquareUp() {
    const Vector4 axis = m_up.Cross(m_forward);
    // Up along forward (or either of zero length) gives no axis to turn about.
    if (!(axis.Length() > 1e-6f)) return;
    // The dot product is a cosine only for unit vectors; the clamp keeps rounding from handing
    // acos a value outside its range.
    const float cosine = std::clamp(Dot3(m_forward, m_up), -1.0f, 1.0f);
    // A turn about (up x forward) by a positive angle leans up toward
    // forward, so the angle past a right angle is turned by as it stands.
    const float angle = std::acos(cosine) * kDegreesPerRadian - 90.0f;
    // Vectors 60 degrees apart give -30, which leans up away from forward to a right angle.
    SetUp(Matrix4::AxisAngle(axis, angle).Transform(m_up));
}

void SimpleTargetCamera::Update(float) {
    m_lastStep = Vector3();
    Object* target = m_target.Get();
    if (target == nullptr) {
        BuildViewMatrix();
        return;
    }
    const Vector4 at(target->m_position.x, target->m_position.y, target->m_position.z, 0.0f);

    if (!m_approaching) {
        const Vector4 eye = at + m_eyeOffset;
        m_position = Vector4(eye.x, eye.y, eye.z, m_position.w);
        SetForward(m_lookOffset - m_eyeOffset);
        SquareUp();
        BuildViewMatrix();
        return;
    }

    Vector4 position = at + m_currentOffset;
    const Vector4 toEye = m_eyeOffset - m_currentOffset;
    // Close to the eye offset no step is taken, since a full step could carry the camera past it.
    if (toEye.Length() > kApproachHold) {
        const Vector4 direction = toEye.Normalized();
        position = position + direction * m_approachSpeed;
    }
    m_currentOffset = position - at;
    m_position = Vector4(position.x, position.y, position.z, m_position.w);

    const Vector4 wanted(m_wantedDirection, 0.0f);
    const bool turned = IsWithin(kTurnTolerance, m_forward.x, wanted.x) &&
                        IsWithin(kTurnTolerance, m_forward.y, wanted.y) &&
                        IsWithin(kTurnTolerance, m_forward.z, wanted.z);
    if (!turned) {
        const Vector4 forwardAxis = m_forward.Cross(wanted);
        if (forwardAxis.Length() > 1e-6f) SetForward(Matrix4::AxisAngle(forwardAxis, m_forwardTurnStep).Transform(m_forward));
        const Vector4 upAxis = wanted.Cross(m_up);
        if (upAxis.Length() > 1e-6f) SetUp(Matrix4::AxisAngle(upAxis, m_upTurnStep).Transform(m_up));
    }
    // With speed 2, a gap of 10 shrinks to 8, 6, 4, then 2, which ends the approach; the next
    // update sits exactly on the eye offset. Any turn still unfinished ends with it.
    if ((m_eyeOffset - m_currentOffset).Length() <= kApproachDone) m_approaching = 0;
    BuildViewMatrix();
}

/*
 * Flies the camera by held keys and moves or turns it by middle-button drags. Key messages only
 * set bits and modifier flags, and Update turns the movement bits into motion; a drag changes
 * position or direction at once, inside HandleInput. Update rebuilds the view matrix at its end,
 * after the frame's key movement. Both paths share the position, forward and up vectors.
 */
#include "logic/InputControlledCamera3D.h"

#include <algorithm>
#include <cmath>

#include "engine/Matrix4.h"
#include "logic/EditorKeys.h"
#include "objects/Object.h"

namespace {

// The unit vector of v, or false for one of no length.
bool Unit(const Vector4& v, Vector4& unit) {
    const float length = v.Length();
    // Written as a negated comparison so that a NaN length fails too. On false the output is left
    // untouched, and callers skip the move or turn that needed it.
    if (!(length > 1e-6f) || !std::isfinite(length)) return false;
    unit = Vector4(v.x / length, v.y / length, v.z / length, 0.0f);
    return true;
}

}  // namespace

void InputControlledCamera3D::HandleInput(Message& message) {
    switch (message.id) {
        case MsgKeyDown: {
            const uint16_t key = As<MsgKeyDown>(message).key;
            m_moveFlags |= EditorKeys::MoveBit(key);
            if (key == EditorKeys::kLeftCtrl || key == EditorKeys::kRightCtrl) m_ctrl = 1;
            if (key == EditorKeys::kLeftShift) m_shift = 1;
            if (key == EditorKeys::kLeftAlt || key == EditorKeys::kRightAlt) m_alt = 1;
            break;
        }
        case MsgKeyUp: {
            const uint16_t key = As<MsgKeyUp>(message).key;
            m_moveFlags &= ~EditorKeys::MoveBit(key);
            if (key == EditorKeys::kLeftCtrl || key == EditorKeys::kRightCtrl) m_ctrl = 0;
            if (key == EditorKeys::kLeftShift || key == EditorKeys::kRightShift) m_shift = 0;
            if (key == EditorKeys::kLeftAlt || key == EditorKeys::kRightAlt) m_alt = 0;
            break;
        }
        case MsgMouseMotion: {
            const auto& motion = As<MsgMouseMotion>(message);
            if ((motion.buttonState & EditorKeys::kMiddleHeld) == 0) break;
            // A motion of nothing moves nothing (and normalises nothing).
            if (motion.dx == 0 && motion.dy == 0) break;
            HandleDrag(motion.dx, motion.dy);
            break;
        }
        default:
            break;
    }
}

void InputControlledCamera3D::HandleDrag(int32_t dx, int32_t dy) {
    const float fx = static_cast<float>(dx);
    const float fy = static_cast<float>(dy);
    // The modifiers are tested in order: Shift wins over Alt, and Alt over the pivot, so an object
    // is orbited only while neither is set.
    if (m_shift) {
        Vector4 drag;
        if (!Unit(Vector4(kStrafeScale * fx, kStrafeScale * fy, 0.0f, 0.0f), drag)) return;
        Vector4 side;
        // The drag's unit x picks one axis and the other is ignored. A drag of (3, 4) has x 0.6
        // and strafes by -69 along the side; (1, 2) has x 0.45 and moves by 46 along up.
        if (std::fabs(drag.x) > kStrafeAxis) {
            if (Unit(m_forward.Cross(m_up), side)) m_position = m_position + side * (-kStrafeScale * fx);
        } else if (std::fabs(drag.x) < kStrafeAxis) {
            m_position = m_position + m_up * (kStrafeScale * fy);
        }
        return;
    }
    if (m_alt) {
        m_position = m_position + m_forward * (kDollyScale * fy);
        return;
    }
    if (Object* pivot = m_pivot.Get()) {
        Orbit(pivot->m_position, dx, dy);
        return;
    }
    Look(dx, dy);
}

void InputControlledCamera3D::Orbit(const Vector4& pivot, int32_t dx, int32_t dy) {
    const Vector4 centre(pivot.x, pivot.y, pivot.z, 0.0f);
    // The arm runs from the pivot to the camera. Only rotations are applied to it, so the distance
    // to the pivot stays the same.
    Vector4 arm(m_position.x - centre.x, m_position.y - centre.y, m_position.z - centre.z, 0.0f);
    // A camera on its pivot has no direction to face: the orbit does nothing.
    if (!(arm.Length() > 1e-6f)) return;
    Vector4 up;
    if (Unit(m_up, up)) arm = Matrix4::AxisAngle(up, kOrbitScale * static_cast<float>(dx)).Transform(arm);
    Vector4 side;
    // This axis still comes from the forward and up vectors held before the drag; they are
    // replaced only once the arm has been turned both ways.
    if (Unit(m_forward.Cross(m_up), side)) {
        arm = Matrix4::AxisAngle(side, kOrbitScale * static_cast<float>(dy)).Transform(arm);
    }
    m_position = Vector4(centre.x + arm.x, centre.y + arm.y, centre.z + arm.z, m_position.w);

    Vector4 forward;
    if (!Unit(-arm, forward)) return;
    // Up stays at right angles to the new forward, on the side it was.
    Vector4 newSide;
    // When the new forward is parallel to up there is no side vector, and the old up is kept.
    if (Unit(forward.Cross(m_up), newSide)) SetUp(newSide.Cross(forward));
    m_forward = forward;
}

void InputControlledCamera3D::Look(int32_t dx, int32_t dy) {
    // The halving is done on integers and drops the remainder: a dy of 5 changes the pitch by 2,
    // and a dy of 1 by nothing.
    m_pitch -= static_cast<float>(dy / 2);
    m_yaw -= static_cast<float>(dx / 2);
    m_pitch = std::clamp(m_pitch, -kPitchLimit, kPitchLimit);
    const Matrix4 yaw = Matrix4::AxisAngle(Vector4(0.0f, 1.0f, 0.0f, 0.0f), m_yaw);
    // The direction is rebuilt from the two stored angles, starting at negative z, so rounding
    // does not pile up over many drags. Yaw comes first because the pitch axis is the side vector
    // that yaw has already turned.
    Vector4 forward = yaw.Transform(Vector4(0.0f, 0.0f, -1.0f, 0.0f));
    Vector4 up = yaw.Transform(Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    Vector4 side;
    if (Unit(forward.Cross(up), side)) {
        const Matrix4 pitch = Matrix4::AxisAngle(side, m_pitch);
        forward = pitch.Transform(forward);
        up = pitch.Transform(up);
    }
    SetForward(forward);
    SetUp(up);
}

void InputControlledCamera3D::Update(float dt) {
    Vector4 forward;
    Vector4 side;
    // Both directions are taken once, as unit vectors, so the step does not depend on the length
    // of forward or up. With a dt of 0.02 each held key moves 201 units, and opposite keys cancel
    // out.
    const bool hasForward = Unit(m_forward, forward);
    const bool hasSide = Unit(m_forward.Cross(m_up), side);
    const float step = kFlySpeed * dt;
    if (hasForward && (m_moveFlags & kMoveForward)) m_position = m_position + forward * step;
    if (hasSide && (m_moveFlags & kMoveLeft)) m_position = m_position - side * step;
    if (hasForward && (m_moveFlags & kMoveBack)) m_position = m_position - forward * step;
    if (hasSide && (m_moveFlags & kMoveRight)) m_position = m_position + side * step;
    BuildViewMatrix();
}

#include "logic/RotationItem.h"

#include <algorithm>
#include <cmath>

#include "engine/Matrix4.h"
#include "objects/Interactable.h"
#include "rendering/Graphics.h"

namespace {

constexpr float kRadiansToDegrees = 57.295776f;

float ClampedAcosDegrees(float c) { return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRadiansToDegrees; }

}  // namespace

bool RotationItem::TurnsClockwise() const {
    const bool even = (m_phase % 2) == 0;
    return m_clockWise == even;
}

void RotationItem::Start() {
    m_phase = 0;
    m_angle = 0.0f;
}

void RotationItem::Reset() {
    m_phase = 0;
    if (Interactable* owner = GetOwner()) owner->m_angularVelocity = 0.0f;
}

void RotationItem::Update(float) {
    StepOwnerOutsidePhysics();
    Interactable* owner = GetOwner();
    if (owner == nullptr) return;
    const bool clockwise = TurnsClockwise();
    owner->m_angularVelocity = clockwise ? -m_angularSpeed : m_angularSpeed;

    // How far the owner is turned from its start, measured the way this
    // phase turns; at the start orientation the last measure stands.
    const Vector4& up = owner->m_up;
    const Vector4& start = owner->m_startUp;
    const float c = up.x * start.x + up.y * start.y + up.z * start.z + up.w * start.w;
    if (c < 0.9999f || c > 1.0001f) {
        m_angle = ClampedAcosDegrees(c);
        const Vector3 u = clockwise ? Vector3(-start.x, -start.y, 0.0f) : Vector3(start.x, start.y, start.z);
        if (up.y * u.x - up.x * u.y + up.z * u.z < 0.0f) m_angle = 360.0f - m_angle;
    }

    if (m_phase % 2 != 0) {
        // The window is a width about the start, whichever way the swing turns.
        const float window = kReturnWindow * std::fabs(m_angularSpeed);
        if (m_angle >= -window && m_angle <= window) {
            ++m_phase;
            owner->TurnToStartUp();
            owner->m_angularVelocity = -owner->m_angularVelocity;
        }
    } else if (m_angle >= m_totalAngle) {
        ++m_phase;
    }
}

void RotationItem::Draw(Graphics& graphics) {
    Interactable* owner = GetOwner();
    if (owner == nullptr || !(m_totalAngle > 0.0f)) return;
    // The arc starts at the start direction and turns the way the first
    // swing turns.
    const float sign = m_clockWise ? -1.0f : 1.0f;
    const Vector4 start = owner->m_startUp;
    const Vector3 centre = owner->m_position.Xyz();
    auto pointAt = [&](float degrees) {
        const Vector4 turned = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), sign * degrees) * start;
        return centre + turned.Xyz() * kArcRadius;
    };
    Vector3 from = pointAt(0.0f);
    for (float step = kArcStep; step < m_totalAngle + kArcStep; step += kArcStep) {
        const Vector3 to = pointAt(std::min(step, m_totalAngle));
        graphics.DrawLine(from.x, from.y, from.z, to.x, to.y, to.z, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f);
        from = to;
    }
}

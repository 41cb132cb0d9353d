#include "logic/TransitionCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Matrix4.h"

void TransitionCamera::SetPose(float x, float y, float z, float w, float zoom, float angle) {
    m_destination = Vector4(x, y, z, w);
    m_destinationZoom = zoom;
    m_targetRollAngle = angle;
    m_arrived = 0;
}

void TransitionCamera::SetSpeed(float speed) {
    // A flight that could never close its gap would keep a waiting cut scene
    // waiting for ever.
    m_speed = (speed > 0.0f && speed <= 1.0f) ? speed : 1.0f;
}

void TransitionCamera::Update(float) {
    // A speed written past SetSpeed is held to the same rule.
    const float speed = (m_speed > 0.0f && m_speed <= 1.0f) ? m_speed : 1.0f;

    const Vector4 d = m_destination - m_position;
    const float length = d.Length();
    bool positionArrived = false;
    // A whole step lands on the destination, w included.
    if (length < kArrivalTolerance || speed >= 1.0f || !std::isfinite(length)) {
        m_position = m_destination;
        positionArrived = true;
    } else {
        m_position.x += d.x * speed;
        m_position.y += d.y * speed;
        m_position.z += d.z * speed;
    }

    const float r = m_targetRollAngle - m_rollAngle;
    bool rollArrived = false;
    if (std::fabs(r) < kArrivalTolerance || !std::isfinite(r)) {
        m_rollAngle = m_targetRollAngle;
        rollArrived = true;
    } else {
        // The turn never passes the target, and the roll angle advances with
        // it, so the roll converges.
        const float turn = std::clamp(speed * kRollRate * r, -std::fabs(r), std::fabs(r));
        if (m_forward.Length() > 0.0f) {
            SetUp(Matrix4::AxisAngle(m_forward, turn).Transform(m_up));
        }
        m_rollAngle += turn;
    }

    if (positionArrived && rollArrived) m_arrived = 1;
    BuildViewMatrix();
}

/*
 * Turns a camera's position, forward and up vectors into a view matrix and a world matrix. The
 * setters and TakeViewFrom change only the vectors, so the matrices lag until they are rebuilt;
 * Update rebuilds the view matrix, and BuildWorldMatrix needs its own call.
 */
#include "rendering/Camera.h"

#include <cmath>

namespace {

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void Camera::Update(float) { BuildViewMatrix(); }

namespace {

// The unit vector of v, or false when v has no usable length.
bool UnitOf(const Vector4& v, Vector4& unit) {
    const float length = v.Length();
    // The negated test refuses NaN too, so the setters then keep their previous direction.
    if (!(length > 1e-6f) || !std::isfinite(length)) return false;
    unit = Vector4(v.x / length, v.y / length, v.z / length, 0.0f);
    return true;
}

}  // namespace

void Camera::SetForward(const Vector4& forward) {
    Vector4 unit;
    if (UnitOf(forward, unit)) m_forward = unit;
}

void Camera::SetUp(const Vector4& up) {
    Vector4 unit;
    if (UnitOf(up, unit)) m_up = unit;
}

void Camera::TakeViewFrom(const Camera& other) {
    m_position = other.m_position;
    m_forward = other.m_forward;
    m_up = other.m_up;
}

void Camera::BuildViewMatrix() {
    const Vector4& p = m_position;
    const Vector4& f = m_forward;
    const Vector4& u = m_up;
    // The right-hand axis. It has unit length only while forward and up are perpendicular, which
    // the setters do not enforce.
    const Vector4 s = f.Cross(u);

    Matrix4& v = m_viewMatrix;
    v(0, 0) = s.x;
    v(0, 1) = s.y;
    v(0, 2) = s.z;
    v(0, 3) = -Dot3(s, p);
    v(1, 0) = u.x;
    v(1, 1) = u.y;
    v(1, 2) = u.z;
    v(1, 3) = -Dot3(u, p) + u.w;
    v(2, 0) = -f.x;
    v(2, 1) = -f.y;
    v(2, 2) = -f.z;
    v(2, 3) = Dot3(f, p) - f.w;
    v(3, 0) = 0.0f;
    v(3, 1) = 0.0f;
    v(3, 2) = 0.0f;
    v(3, 3) = 1.0f;

    // This is the view translation, not the world position: at (0, 0, 5) looking along -z, z is
    // -5.
    m_eye.x = v(0, 3);
    m_eye.y = v(1, 3);
    m_eye.z = v(2, 3);
}

void Camera::BuildWorldMatrix() {
    const Vector4 s = m_forward.Cross(m_up);
    m_worldMatrix.SetColumn(0, Vector4(s.x, s.y, s.z, 0.0f));
    m_worldMatrix.SetColumn(1, Vector4(m_up.x, m_up.y, m_up.z, 0.0f));
    m_worldMatrix.SetColumn(2, Vector4(-m_forward.x, -m_forward.y, -m_forward.z, 0.0f));
    m_worldMatrix.SetColumn(3, Vector4(m_position.x, m_position.y, m_position.z, 1.0f));
}

// Copies the built matrices too, so no rebuild is needed.
void Camera::CopyFrom(const Camera& other) {
    m_position = other.m_position;
    m_forward = other.m_forward;
    m_up = other.m_up;
    m_viewMatrix = other.m_viewMatrix;
    m_worldMatrix = other.m_worldMatrix;
    m_eye = other.m_eye;
}

#pragma once

#include "Matrix4.h"
#include "Vector3.h"

// An orientation: vector part x, y, z first, scalar w last. The default is the
// identity rotation.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Right-hand rotation about axis by an angle in degrees, as Matrix4::AxisAngle.
    // A zero axis gives the identity.
    static Quaternion FromAxisAngle(const Vector3& axis, float degrees);

    float Dot(const Quaternion& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
    float LengthSquared() const { return Dot(*this); }

    // In place. A quaternion already of unit length within 1e-6 (compared in
    // double precision) is left untouched, so repeated calls do not drift; a
    // zero quaternion has no direction and is left as it is.
    void Normalize();

    // The rotation matrix of a unit quaternion.
    Matrix4 ToMatrix() const;

    // Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc,
    // over normalised copies of both. Nearly equal orientations blend linearly.
    // The result is not normalised again.
    static Quaternion Slerp(float t, const Quaternion& a, const Quaternion& b);
};

// The Hamilton product: a * b turns by b first, then by a, as the matrices do.
inline Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    return Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                      a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline Quaternion operator*(const Quaternion& q, float s) { return Quaternion(q.x * s, q.y * s, q.z * s, q.w * s); }
inline Quaternion operator*(float s, const Quaternion& q) { return q * s; }
inline Quaternion operator+(const Quaternion& a, const Quaternion& b)
{
    return Quaternion(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternion operator-(const Quaternion& q) { return Quaternion(-q.x, -q.y, -q.z, -q.w); }

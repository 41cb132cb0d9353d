/*
 * Builds rotations from an axis and angle, turns them into matrices and blends between two of
 * them. ToMatrix doesn't normalise, so its caller must pass a unit quaternion, while Slerp
 * normalises its own copies and leaves its arguments untouched.
 */
#include "Quaternion.h"

#include <cmath>

#include "MathUtil.h"

namespace
{
constexpr double kUnitTolerance = 1e-6;
// Below this gap between the orientations sin(theta) is too small to divide by.
constexpr float kLinearBlendGap = 1e-5f;
} // namespace

Quaternion Quaternion::FromAxisAngle(const Vector3& axis, float degrees)
{
    const float length = axis.Length();
    if (length == 0.0f)
    {
        return Quaternion();
    }
    const float half = degrees * kDegreesToRadians * 0.5f;
    // Dividing by the length lets the axis have any non-zero length: 90 degrees about (0, 0, 2)
    // gives s = 0.3536, so z and w both come out as 0.7071.
    const float s = std::sin(half) / length;
    return Quaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

void Quaternion::Normalize()
{
    const float q = x * x + y * y + z * z + w * w;
    const double qd = q;
    if ((qd >= 1.0 - kUnitTolerance && qd <= 1.0 + kUnitTolerance) || q == 0.0f)
    {
        return;
    }
    const float length = std::sqrt(q);
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

Matrix4 Quaternion::ToMatrix() const
{
    Matrix4 result;
    result.SetColumn(0, Vector4(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f));
    result.SetColumn(1, Vector4(2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f));
    result.SetColumn(2, Vector4(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f));
    return result;
}

Quaternion Quaternion::Slerp(float t, const Quaternion& a, const Quaternion& b)
{
    Quaternion from = a;
    Quaternion to = b;
    from.Normalize();
    to.Normalize();

    float c = from.Dot(to);
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative dot product means the long way round; the sign
    // is carried into weightTo so the blend heads for -b instead.
    if (c < 0.0f)
    {
        c = -c;
        sign = -1.0f;
    }

    float weightFrom = 1.0f - t;
    float weightTo = t;
    // The gap test keeps c below 1 here, so acos stays in its domain and
    // sin(theta) is never zero.
    if (1.0f - c > kLinearBlendGap)
    {
        const float theta = std::acos(c);
        const float sinTheta = std::sin(theta);
        weightFrom = std::sin((1.0f - t) * theta) / sinTheta;
        weightTo = std::sin(t * theta) / sinTheta;
    }
    weightTo *= sign;
    return from * weightFrom + to * weightTo;
}

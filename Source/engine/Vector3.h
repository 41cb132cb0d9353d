#pragma once

#include <cmath>

// A position or direction in the world: three floats, copied freely.
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float LengthSquared() const { return x * x + y * y + z * z; }
    float Dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    Vector3 Cross(const Vector3& b) const
    {
        return Vector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }
    float DistanceTo(const Vector3& b) const
    {
        float dx = x - b.x;
        float dy = y - b.y;
        float dz = z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    // In place: every component times s.
    void Scale(float s)
    {
        x *= s;
        y *= s;
        z *= s;
    }

    // In place; a vector of length exactly 0 is left as it is.
    void Normalize()
    {
        float length = Length();
        if (length != 0.0f)
        {
            x /= length;
            y /= length;
            z /= length;
        }
    }

    // A unit copy. A zero vector comes back as zero, as Normalize leaves it,
    // instead of three NaNs.
    Vector3 Normalized() const
    {
        Vector3 copy = *this;
        copy.Normalize();
        return copy;
    }

    // A vector at right angles to this one, not normalised. Crossing with +y
    // serves unless the vector lies within about 8 degrees of the y axis, either
    // way; then +x serves. The test is on the absolute, length-relative y so
    // that a vector along -y gets a real answer instead of zero.
    Vector3 Perpendicular() const
    {
        const float threshold = 0.99f * Length();
        if (std::fabs(y) < threshold)
        {
            return Vector3(-z, 0.0f, x); // this x (0, 1, 0)
        }
        if (std::fabs(x) < threshold)
        {
            return Vector3(0.0f, z, -y); // this x (1, 0, 0)
        }
        return Vector3(y, -x, 0.0f); // this x (0, 0, 1)
    }

    // True when every component of p lies within d of this one, bounds included.
    bool IsWithin(const Vector3& p, float d) const
    {
        return p.x >= x - d && p.x <= x + d && p.y >= y - d && p.y <= y + d && p.z >= z - d &&
               p.z <= z + d;
    }

    Vector3& operator+=(const Vector3& b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vector3& operator-=(const Vector3& b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    Vector3& operator*=(float s) { Scale(s); return *this; }
};

inline Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
inline Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
inline Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator*(Vector3 a, float s) { return a *= s; }
inline Vector3 operator*(float s, Vector3 a) { return a *= s; }
inline bool operator==(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

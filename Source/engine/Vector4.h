#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "Vector3.h"

// Four floats: a point carries w = 1 where a transform needs it, a direction
// w = 0. The operations that build a direction set w to 0.
struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr explicit Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vector3 Xyz() const { return Vector3(x, y, z); }

    // Length of the x, y, z part only.
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    // In place, over all four components.
    void Add(const Vector4& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        w += b.w;
    }
    void Subtract(const Vector4& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        w -= b.w;
    }

    // this - b over all four components.
    Vector4 Difference(const Vector4& b) const { return Vector4(x - b.x, y - b.y, z - b.z, w - b.w); }
    Vector4 Scaled(float s) const { return Vector4(x * s, y * s, z * s, w * s); }

    // Cross product of the x, y, z parts; the result is a direction (w = 0).
    Vector4 Cross(const Vector4& b) const
    {
        return Vector4(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x, 0.0f);
    }

    // All four components take part, w included.
    float Dot(const Vector4& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }

    // The unit direction of the x, y, z part with w = 0. A zero x, y, z part
    // gives the zero direction instead of NaNs.
    Vector4 Normalized() const
    {
        float length = Length();
        if (length == 0.0f)
        {
            return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        }
        return Vector4(x / length, y / length, z / length, 0.0f);
    }

    // In place: all four components divided by the length of x, y, z, so w keeps
    // its ratio to the rest. A zero x, y, z part leaves the vector unchanged.
    void Normalize()
    {
        float length = Length();
        if (length != 0.0f)
        {
            x /= length;
            y /= length;
            z /= length;
            w /= length;
        }
    }

    Vector4& operator+=(const Vector4& b) { Add(b); return *this; }
    Vector4& operator-=(const Vector4& b) { Subtract(b); return *this; }
    Vector4& operator*=(float s) { *this = Scaled(s); return *this; }
};

inline Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
inline Vector4 operator-(const Vector4& a, const Vector4& b) { return a.Difference(b); }
inline Vector4 operator-(const Vector4& a) { return Vector4(-a.x, -a.y, -a.z, -a.w); }
inline Vector4 operator*(const Vector4& a, float s) { return a.Scaled(s); }
inline Vector4 operator*(float s, const Vector4& a) { return a.Scaled(s); }
inline bool operator==(const Vector4& a, const Vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The same x, y and z, bit for bit: two values that start alike and take the
// same sums stay alike, whatever they are (a zero's sign and a NaN's bits
// included).
inline bool SameXyzBits(const Vector4& a, const Vector4& b)
{
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

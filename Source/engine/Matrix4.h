#pragma once

#include "Matrix3.h"
#include "Vector3.h"
#include "Vector4.h"

// A 4x4 transform, column-major exactly as OpenGL takes it: the element of row r
// and column c is at index 4c + r, the translation at 12, 13 and 14. Shaders get
// the sixteen floats as stored, never transposed.
//
// Angles: AxisAngle and Perspective take degrees, RotationZ takes radians.
struct Matrix4
{
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr Matrix4() = default;

    static Matrix4 Identity() { return Matrix4(); }
    static Matrix4 Zero();
    // Sixteen elements in storage (column-major) order.
    static Matrix4 FromElements(const float elements[16]);

    float& operator()(int row, int column) { return m[4 * column + row]; }
    float operator()(int row, int column) const { return m[4 * column + row]; }
    const float* Data() const { return m; }

    Vector4 Column(int column) const;
    void SetColumn(int column, const Vector4& v);
    Vector3 GetTranslation() const { return Vector3(m[12], m[13], m[14]); }
    // The rotation and scale part, for the normal matrix.
    Matrix3 UpperLeft() const;

    // a * b: column j of the result is a applied to column j of b.
    static Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
    // this := this * b.
    void MultiplyInPlace(const Matrix4& b);

    // this * v over all four components.
    Vector4 Transform(const Vector4& v) const;
    // this * (p, 1), dropping w: a point moved by the whole transform.
    Vector3 TransformPoint(const Vector3& p) const;
    // The upper-left 3x3 times v; the translation does not apply.
    Vector3 RotateVector(const Vector3& v) const;

    void Transpose();
    Matrix4 Transposed() const;

    // The general inverse by cofactors. A matrix with a zero (or non-finite)
    // determinant has none and gives the zero matrix.
    Matrix4 Inverse() const;

    static Matrix4 Scaling(float x, float y, float z);
    static Matrix4 Translation(float x, float y, float z);
    static Matrix4 TranslationOf(const Vector3& v);
    // Rotation about +z by an angle in radians.
    static Matrix4 RotationZ(float radians);
    // Right-hand rotation about the normalised x, y, z of axis by an angle in
    // degrees. A zero axis names no rotation and gives the identity.
    static Matrix4 AxisAngle(const Vector4& axis, float degrees);
    static Matrix4 AxisAngle(const Vector3& axis, float degrees) { return AxisAngle(Vector4(axis), degrees); }
    // AxisAngle about z. Physics turns every body every step, most of them by
    // zero, so the turns by +0 and -0 are made once (the same matrices).
    static Matrix4 TurnAboutZ(float degrees);
    // A vector turned so.
    static Vector3 TurnAboutZ(const Vector3& v, float degrees) { return TurnAboutZ(degrees).RotateVector(v); }
    // Column 0 = a x b, column 1 = a, column 2 = b, no translation.
    static Matrix4 FromAxes(const Vector3& a, const Vector3& b);
    // Orthographic projection. A box of zero width, height or depth has no
    // projection; the identity comes back instead of infinities.
    static Matrix4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // Perspective projection with a vertical field of view in degrees. A zero
    // field of view, zero aspect or near == far gives the identity.
    static Matrix4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
};

inline Matrix4 operator*(const Matrix4& a, const Matrix4& b) { return Matrix4::Multiply(a, b); }
inline Vector4 operator*(const Matrix4& a, const Vector4& v) { return a.Transform(v); }

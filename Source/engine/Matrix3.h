#pragma once

#include "Vector3.h"

// A 3x3 matrix in one run of nine floats, column-major like Matrix4: the element
// of row r and column c is at index 3c + r. Used for the normal matrix that the
// shaders take.
struct Matrix3
{
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr Matrix3() = default;

    static Matrix3 Identity() { return Matrix3(); }
    static Matrix3 Zero();
    // Nine elements in storage order.
    static Matrix3 FromElements(const float elements[9]);

    float& operator()(int row, int column) { return m[3 * column + row]; }
    float operator()(int row, int column) const { return m[3 * column + row]; }
    const float* Data() const { return m; }

    float Determinant() const;

    // Inverse by cofactors over the determinant. A matrix whose determinant lies
    // within 1e-6 of zero (bounds included) counts as singular and gives the
    // zero matrix, so callers never divide by a vanishing determinant.
    Matrix3 Inverse() const;

    void Transpose();
    Matrix3 Transposed() const;

    static Matrix3 Multiply(const Matrix3& a, const Matrix3& b);
    Vector3 Transform(const Vector3& v) const;
};

inline Matrix3 operator*(const Matrix3& a, const Matrix3& b) { return Matrix3::Multiply(a, b); }
inline Vector3 operator*(const Matrix3& a, const Vector3& v) { return a.Transform(v); }

/*
 * Fills, multiplies, transposes and inverts 3x3 matrices held as nine floats. The static builders
 * and the products write into a fresh local that starts as the identity, so the operands stay
 * untouched until a result is assigned. Inverse relies on Determinant and falls back on Zero.
 */
#include "Matrix3.h"

namespace
{
constexpr float kSingularDeterminant = 1e-6f;
}

Matrix3 Matrix3::Zero()
{
    Matrix3 result;
    for (float& element : result.m)
    {
        element = 0.0f;
    }
    return result;
}

Matrix3 Matrix3::FromElements(const float elements[9])
{
    Matrix3 result;
    for (int i = 0; i < 9; ++i)
    {
        result.m[i] = elements[i];
    }
    return result;
}

float Matrix3::Determinant() const
{
    // Expanded along the first row, whose elements sit at 0, 3 and 6 because storage runs down the
    // columns.
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[3] * (m[1] * m[8] - m[2] * m[7]) +
           m[6] * (m[1] * m[5] - m[2] * m[4]);
}

Matrix3 Matrix3::Inverse() const
{
    const float det = Determinant();
    // The bound is absolute, not relative to the size of the elements: a uniform scale of 0.005
    // has determinant 1.25e-7 and so gives the zero matrix.
    if (det >= -kSingularDeterminant && det <= kSingularDeterminant)
    {
        return Zero();
    }

    // The adjugate in storage order; transposing storage transposes the
    // adjugate too, so this serves row- and column-major alike.
    const float adjugate[9] = {
        m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3],
    };
    Matrix3 result;
    for (int i = 0; i < 9; ++i)
    {
        result.m[i] = adjugate[i] / det;
    }
    return result;
}

// Goes through a copy, since swapping element by element over the full loop would undo itself.
void Matrix3::Transpose()
{
    *this = Transposed();
}

Matrix3 Matrix3::Transposed() const
{
    Matrix3 result;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            result(r, c) = (*this)(c, r);
        }
    }
    return result;
}

Matrix3 Matrix3::Multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 result;
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            result(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c);
        }
    }
    return result;
}

Vector3 Matrix3::Transform(const Vector3& v) const
{
    return Vector3(m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                   m[2] * v.x + m[5] * v.y + m[8] * v.z);
}

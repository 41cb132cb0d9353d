/*
 * Builds and applies 4x4 transforms for column vectors: affine ones, rotations and the two
 * projections. The builders start from the identity and overwrite the elements that differ, except
 * Perspective, which starts from zero. Products and transposes are formed in a separate result,
 * and the in-place forms then assign that result back. Degenerate input is answered with a fixed
 * matrix instead of a division by zero: the identity from the projections and AxisAngle, the zero
 * matrix from Inverse.
 */
#include "Matrix4.h"

#include <cmath>

#include "MathUtil.h"

Matrix4 Matrix4::Zero()
{
    Matrix4 result;
    for (float& element : result.m)
    {
        element = 0.0f;
    }
    return result;
}

Matrix4 Matrix4::FromElements(const float elements[16])
{
    Matrix4 result;
    for (int i = 0; i < 16; ++i)
    {
        result.m[i] = elements[i];
    }
    return result;
}

Vector4 Matrix4::Column(int column) const
{
    // A column is four consecutive floats, so column 3, the translation, starts at index 12. The
    // index is not checked and must be 0 to 3.
    const float* c = m + 4 * column;
    return Vector4(c[0], c[1], c[2], c[3]);
}

void Matrix4::SetColumn(int column, const Vector4& v)
{
    float* c = m + 4 * column;
    c[0] = v.x;
    c[1] = v.y;
    c[2] = v.z;
    c[3] = v.w;
}

Matrix3 Matrix4::UpperLeft() const
{
    Matrix3 result;
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            result(r, c) = (*this)(r, c);
        }
    }
    return result;
}

Matrix4 Matrix4::Multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 result;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            // Row r of a times column c of b. Applied to a vector, the product therefore does b
            // first and a second.
            result(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c) + a(r, 3) * b(3, c);
        }
    }
    return result;
}

// The product is complete before the assignment, so passing this same matrix as b works and
// squares it.
void Matrix4::MultiplyInPlace(const Matrix4& b)
{
    *this = Multiply(*this, b);
}

Vector4 Matrix4::Transform(const Vector4& v) const
{
    return Vector4(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                   m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                   m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                   m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

// The bottom row is not evaluated and nothing is divided by w, so the result is the full answer
// only when that row is 0, 0, 0, 1. A perspective matrix needs Transform and a divide by the
// caller.
Vector3 Matrix4::TransformPoint(const Vector3& p) const
{
    return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                   m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

Vector3 Matrix4::RotateVector(const Vector3& v) const
{
    return Vector3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                   m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

void Matrix4::Transpose()
{
    *this = Transposed();
}

Matrix4 Matrix4::Transposed() const
{
    Matrix4 result;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            result(r, c) = (*this)(c, r);
        }
    }
    return result;
}

Matrix4 Matrix4::Inverse() const
{
    // Cofactors of the first row expanded through 2x2 sub-determinants of the
    // top and bottom halves.
    const float a00 = (*this)(0, 0), a01 = (*this)(0, 1), a02 = (*this)(0, 2), a03 = (*this)(0, 3);
    const float a10 = (*this)(1, 0), a11 = (*this)(1, 1), a12 = (*this)(1, 2), a13 = (*this)(1, 3);
    const float a20 = (*this)(2, 0), a21 = (*this)(2, 1), a22 = (*this)(2, 2), a23 = (*this)(2, 3);
    const float a30 = (*this)(3, 0), a31 = (*this)(3, 1), a32 = (*this)(3, 2), a33 = (*this)(3, 3);

    // s0 to s5 are the 2x2 determinants of rows 0 and 1 over the column pairs 01, 02, 03, 12, 13
    // and 23. c0 to c5 are the same pairs taken from rows 2 and 3.
    const float s0 = a00 * a11 - a10 * a01;
    const float s1 = a00 * a12 - a10 * a02;
    const float s2 = a00 * a13 - a10 * a03;
    const float s3 = a01 * a12 - a11 * a02;
    const float s4 = a01 * a13 - a11 * a03;
    const float s5 = a02 * a13 - a12 * a03;
    const float c5 = a22 * a33 - a32 * a23;
    const float c4 = a21 * a33 - a31 * a23;
    const float c3 = a21 * a32 - a31 * a22;
    const float c2 = a20 * a33 - a30 * a23;
    const float c1 = a20 * a32 - a30 * a22;
    const float c0 = a20 * a31 - a30 * a21;

    // Each pair from the top half meets the complementary pair from the bottom half, so the
    // indices add up to 5: s0 over columns 01 goes with c5 over columns 23.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Unlike Matrix3::Inverse there is no tolerance: a small determinant such as 1.25e-7 still
    // inverts. Only an exact zero, an infinity or a NaN ends here.
    if (det == 0.0f || !std::isfinite(det))
    {
        return Zero();
    }
    const float k = 1.0f / det;

    Matrix4 r;
    // The adjugate times 1 / det. Columns 0 and 1 of the result use the c terms and columns 2 and
    // 3 the s terms, because a cofactor leaves out its own row and keeps both rows of the other
    // half.
    r(0, 0) = (a11 * c5 - a12 * c4 + a13 * c3) * k;
    r(0, 1) = (-a01 * c5 + a02 * c4 - a03 * c3) * k;
    r(0, 2) = (a31 * s5 - a32 * s4 + a33 * s3) * k;
    r(0, 3) = (-a21 * s5 + a22 * s4 - a23 * s3) * k;
    r(1, 0) = (-a10 * c5 + a12 * c2 - a13 * c1) * k;
    r(1, 1) = (a00 * c5 - a02 * c2 + a03 * c1) * k;
    r(1, 2) = (-a30 * s5 + a32 * s2 - a33 * s1) * k;
    r(1, 3) = (a20 * s5 - a22 * s2 + a23 * s1) * k;
    r(2, 0) = (a10 * c4 - a11 * c2 + a13 * c0) * k;
    r(2, 1) = (-a00 * c4 + a01 * c2 - a03 * c0) * k;
    r(2, 2) = (a30 * s4 - a31 * s2 + a33 * s0) * k;
    r(2, 3) = (-a20 * s4 + a21 * s2 - a23 * s0) * k;
    r(3, 0) = (-a10 * c3 + a11 * c1 - a12 * c0) * k;
    r(3, 1) = (a00 * c3 - a01 * c1 + a02 * c0) * k;
    r(3, 2) = (-a30 * s3 + a31 * s1 - a32 * s0) * k;
    r(3, 3) = (a20 * s3 - a21 * s1 + a22 * s0) * k;
    return r;
}

Matrix4 Matrix4::Scaling(float x, float y, float z)
{
    Matrix4 result;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

Matrix4 Matrix4::Translation(float x, float y, float z)
{
    Matrix4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Matrix4 Matrix4::TranslationOf(const Vector3& v)
{
    return Translation(v.x, v.y, v.z);
}

Matrix4 Matrix4::RotationZ(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix4 result;
    result.m[0] = c;
    // The sine goes below the diagonal in column 0, so a positive angle turns +x towards +y.
    result.m[1] = s;
    result.m[4] = -s;
    result.m[5] = c;
    return result;
}

Matrix4 Matrix4::AxisAngle(const Vector4& axis, float degrees)
{
    // Tested before normalising, as a zero vector has no direction. Only x, y and z count here; w
    // is ignored.
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f)
    {
        return Identity();
    }
    const float radians = degrees * kDegreesToRadians;
    const Vector4 n = axis.Normalized();
    const float x = n.x, y = n.y, z = n.z;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float u = 1.0f - c;

    Matrix4 result;
    // The columns are the images of the three axes. For 90 degrees about +z, c is about 0 and s is
    // 1, so column 0 is about (0, 1, 0) and column 1 about (-1, 0, 0).
    result.SetColumn(0, Vector4(c + x * x * u, x * y * u + z * s, x * z * u - y * s, 0.0f));
    result.SetColumn(1, Vector4(x * y * u - z * s, c + y * y * u, y * z * u + x * s, 0.0f));
    result.SetColumn(2, Vector4(x * z * u + y * s, y * z * u - x * s, c + z * z * u, 0.0f));
    return result;
}

// The vectors are used as given, so the result is a pure rotation only if a and b are unit length
// and perpendicular. With a = +y and b = +z, column 0 is +x and the result is the identity.
Matrix4 Matrix4::FromAxes(const Vector3& a, const Vector3& b)
{
    Matrix4 result;
    result.SetColumn(0, Vector4(a.Cross(b), 0.0f));
    result.SetColumn(1, Vector4(a, 0.0f));
    result.SetColumn(2, Vector4(b, 0.0f));
    return result;
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    const float width = right - left;
    const float height = top - bottom;
    const float depth = farPlane - nearPlane;
    if (width == 0.0f || height == 0.0f || depth == 0.0f)
    {
        return Identity();
    }
    Matrix4 result;
    // Maps each range onto -1 to 1. With left 0 and right 800 the scale is 0.0025 and the offset
    // -1, so x = 0 lands on -1 and x = 800 on 1. The z scale is negative because the view looks
    // down -z: z = -nearPlane lands on -1.
    result.m[0] = 2.0f / width;
    result.m[5] = 2.0f / height;
    result.m[10] = -2.0f / depth;
    result.m[12] = -(right + left) / width;
    result.m[13] = -(top + bottom) / height;
    result.m[14] = -(farPlane + nearPlane) / depth;
    return result;
}

Matrix4 Matrix4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane)
{
    const float halfTan = std::tan(fovDegrees * kDegreesToRadians * 0.5f);
    const float depth = farPlane - nearPlane;
    if (halfTan == 0.0f || aspect == 0.0f || depth == 0.0f)
    {
        return Identity();
    }
    const float k = 1.0f / halfTan;
    // Zero rather than the identity, because element (3, 3) must be 0 for w to become exactly -z.
    Matrix4 result = Zero();
    result(0, 0) = k / aspect;
    result(1, 1) = k;
    // With near 1 and far 3 this is -2 and the element at (2, 3) is -3: z = -1 gives -1 over w =
    // 1, and z = -3 gives 3 over w = 3, so depth runs from -1 to 1 after the divide.
    result(2, 2) = -(farPlane + nearPlane) / depth;
    result(3, 2) = -1.0f;
    result(2, 3) = -2.0f * farPlane * nearPlane / depth;
    return result;
}

Matrix4 Matrix4::TurnAboutZ(float degrees) {
    // -0.0f compares equal to 0.0f, so both zeros come in here and signbit tells them apart. Both
    // matrices are built on the first zero turn and returned by value, so a caller cannot alter
    // them.
    if (degrees == 0.0f) {
        static const Matrix4 kByPlusZero = AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), 0.0f);
        static const Matrix4 kByMinusZero = AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), -0.0f);
        return std::signbit(degrees) ? kByMinusZero : kByPlusZero;
    }
    return AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), degrees);
}

/*
 * Checks the engine's scalar helpers, vectors, matrices and quaternions against values worked out
 * by hand and against each other. The ExpectNear overloads compare component by component within a
 * tolerance, while EXPECT_EQ is kept for results that must come out exact. Many cases test an
 * identity instead of a number, such as a matrix times its inverse, or a quaternion's matrix
 * against the one built from the same axis and angle. The tests share no state and can run in any
 * order. Together they pin conventions that callers rely on: column-major storage, the right
 * operand applied first, and degrees for AxisAngle and Perspective but radians for RotationZ.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/MathUtil.h"
#include "engine/Matrix3.h"
#include "engine/Matrix4.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

namespace
{
// The tolerance is absolute, not relative to the size of the value. Near 1 it allows about 80
// float steps; products with larger elements pass 1e-4 instead, and a tolerance of 0 asks for
// equality.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = kTolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The w component counts too, so a direction (w = 0) does not pass for a point (w = 1).
void ExpectNear(const Vector4& expected, const Vector4& actual, float tolerance = kTolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

void ExpectNear(const Matrix4& expected, const Matrix4& actual, float tolerance = kTolerance)
{
    // The index shown on failure follows the column-major storage: element 14 is row 2, column 3,
    // since 2 + 3 * 4 = 14.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(expected.m[i], actual.m[i], tolerance) << "element " << i;
    }
}

void ExpectNear(const Matrix3& expected, const Matrix3& actual, float tolerance = kTolerance)
{
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_NEAR(expected.m[i], actual.m[i], tolerance) << "element " << i;
    }
}

// Compares components, not rotations: q and -q turn a vector the same way but do not match here.
// Where the sign is not fixed, compare the matrices instead.
void ExpectNear(const Quaternion& expected, const Quaternion& actual, float tolerance = kTolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

// A transform with rotation, non-uniform scale and translation, so that no
// element of it or of its inverse is trivially 0 or 1.
Matrix4 SampleTransform()
{
    // Read from the right: scale, then rotate by 37 degrees, then translate. The determinant is 2
    // * 0.5 * 3 = 3, so the inverse exists and is well conditioned.
    return Matrix4::Translation(3.0f, -7.0f, 12.0f) * Matrix4::AxisAngle(Vector4(1.0f, 2.0f, -0.5f), 37.0f) *
           Matrix4::Scaling(2.0f, 0.5f, 3.0f);
}
} // namespace

TEST(Scalar, IsWithinIncludesBothBounds)
{
    struct Case
    {
        float tolerance, value, centre;
        bool expected;
    };
    // The cases on the bound use numbers that are exact in binary: 1.5 - 1.0 is precisely 0.5, so
    // the inclusive comparison is tested without rounding. A tolerance of 0 still accepts the
    // centre itself.
    const Case cases[] = {
        {0.5f, 1.5f, 1.0f, true}, {0.5f, 1.6f, 1.0f, false}, {0.5f, 0.5f, 1.0f, true},
        {0.5f, 0.4f, 1.0f, false}, {0.0f, 2.0f, 2.0f, true}, {1.0f, -3.0f, -2.5f, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, IsWithin(c.tolerance, c.value, c.centre))
            << c.tolerance << " " << c.value << " " << c.centre;
    }
}

TEST(Scalar, PowIntByRepeatedSquaring)
{
    struct Case
    {
        float x;
        int n;
        float expected;
    };
    // A negative exponent gives the reciprocal: 2^-2 = 1/4. INT_MIN has no positive counterpart in
    // int, so simply negating n would overflow; 1 must stay 1 and 2 must underflow to 0. INT_MAX
    // is odd, so -1 keeps its sign.
    const Case cases[] = {
        {2.0f, -2, 0.25f}, {2.0f, 0, 1.0f},    {0.0f, 0, 1.0f},       {-7.5f, 0, 1.0f},  {3.0f, 5, 243.0f},
        {-2.0f, 3, -8.0f}, {0.5f, 3, 0.125f}, {2.0f, 10, 1024.0f},    {1.0f, INT_MIN, 1.0f},
        {2.0f, INT_MIN, 0.0f}, {-1.0f, INT_MAX, -1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(c.expected, PowInt(c.x, c.n)) << c.x << "^" << c.n;
    }
}

TEST(Vector, NormalizeOfZeroLeavesZeroAndNormalizedStaysFinite)
{
    Vector3 zero3;
    zero3.Normalize();
    EXPECT_EQ(Vector3(0.0f, 0.0f, 0.0f), zero3);
    EXPECT_EQ(Vector3(0.0f, 0.0f, 0.0f), Vector3().Normalized());
    EXPECT_EQ(Vector2(0.0f, 0.0f), Vector2().Normalized());
    // The length is taken from x, y and z alone, so this vector counts as zero despite its w of 5.
    // The returning form gives w = 0, while the in-place form below leaves the vector untouched, w
    // included.
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 5.0f).Normalized());
    Vector4 zero4(0.0f, 0.0f, 0.0f, 5.0f);
    zero4.Normalize();
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 5.0f), zero4);

    ExpectNear(Vector3(0.6f, 0.0f, -0.8f), Vector3(3.0f, 0.0f, -4.0f).Normalized());
    EXPECT_NEAR(1.0f, Vector2(-5.0f, 12.0f).Normalized().Length(), kTolerance);
    EXPECT_FLOAT_EQ(13.0f, Vector2(-5.0f, 12.0f).Length());
}

TEST(Vector, Vector4NormalizeKeepsRatioOfW)
{
    // The length of (3, 0, 4) is 5, and w is divided by it as well: 10 / 5 = 2.
    Vector4 v(3.0f, 0.0f, 4.0f, 10.0f);
    v.Normalize();
    ExpectNear(Vector4(0.6f, 0.0f, 0.8f, 2.0f), v);
    // The returning form builds a direction.
    ExpectNear(Vector4(0.6f, 0.0f, 0.8f, 0.0f), Vector4(3.0f, 0.0f, 4.0f, 10.0f).Normalized());
}

TEST(Vector, Vector4DotIncludesWAndCrossIsADirection)
{
    // 1 * 1 from x plus 1 * 1 from w gives 2; a dot product over x, y and z would give 1.
    EXPECT_FLOAT_EQ(2.0f, Vector4(1.0f, 0.0f, 0.0f, 1.0f).Dot(Vector4(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Vector4(0.0f, 0.0f, 1.0f, 0.0f),
              Vector4(1.0f, 0.0f, 0.0f, 7.0f).Cross(Vector4(0.0f, 1.0f, 0.0f, 3.0f)));
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3. The result has w = 0 whatever
    // the operands carry there.
    EXPECT_EQ(Vector4(-3.0f, 6.0f, -3.0f, 0.0f),
              Vector4(1.0f, 2.0f, 3.0f, 1.0f).Cross(Vector4(4.0f, 5.0f, 6.0f, 1.0f)));

    // Add and Subtract change the vector itself, w included. Difference and Scaled return a new
    // one: the last check still starts from (0, 1, 2, 3), which shows that Difference left it
    // alone.
    Vector4 a(1.0f, 2.0f, 3.0f, 4.0f);
    a.Add(Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Vector4(2.0f, 3.0f, 4.0f, 5.0f), a);
    a.Subtract(Vector4(2.0f, 2.0f, 2.0f, 2.0f));
    EXPECT_EQ(Vector4(0.0f, 1.0f, 2.0f, 3.0f), a);
    EXPECT_EQ(Vector4(-1.0f, 0.0f, 1.0f, 2.0f), a.Difference(Vector4(1.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(Vector4(0.0f, 2.0f, 4.0f, 6.0f), a.Scaled(2.0f));
}

TEST(Vector, PerpendicularKnownAxes)
{
    struct Case
    {
        Vector3 v, expected;
    };
    // Crossing v with +y gives (-v.z, 0, v.x), which vanishes when v lies along y. Those vectors
    // are crossed with +x instead, giving (0, v.z, -v.y). The expected signs fix the order of the
    // operands.
    const Case cases[] = {
        {{0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}},  // crosses +y
        {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},  // along +y: crosses +x
        {{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},  // along -y: crosses +x, not zero
        {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, c.v.Perpendicular()) << c.v.x << " " << c.v.y << " " << c.v.z;
    }
}

TEST(Vector, PerpendicularIsNeverZeroAndAtRightAngles)
{
    // Directions all round the sphere, the poles and their neighbourhood included,
    // at several lengths.
    for (int i = 0; i <= 36; ++i)
    {
        for (int j = 0; j < 12; ++j)
        {
            // The polar angle is measured from +y, in 37 steps from 0 to 180 degrees, so i = 0 and
            // i = 36 are the two poles.
            const float polar = static_cast<float>(i) * 5.0f * kDegreesToRadians;
            const float azimuth = static_cast<float>(j) * 30.0f * kDegreesToRadians;
            for (float length : {0.01f, 1.0f, 250.0f})
            {
                const Vector3 v(length * std::sin(polar) * std::cos(azimuth), length * std::cos(polar),
                                length * std::sin(polar) * std::sin(azimuth));
                const Vector3 p = v.Perpendicular();
                // The bound also fixes how soon the helper axis must change. At 5 degrees from the
                // pole, crossing with +y would leave only sin(5°) = 0.087 of the length and fail;
                // at 10 degrees it leaves 0.17 and passes.
                EXPECT_GT(p.Length(), 0.1f * length) << i << " " << j << " " << length;
                EXPECT_NEAR(0.0f, p.Normalized().Dot(v.Normalized()), 1e-5f) << i << " " << j;
            }
        }
    }
}

TEST(Vector, Vector3IsWithinEveryComponentBoundsIncluded)
{
    // The first point is exactly 30 away on each axis and still counts, although its straight-line
    // distance is about 52. Each rejected point is off by 30.5 on a single axis, so x, y and z are
    // tested separately.
    const Vector3 centre(10.0f, -20.0f, 30.0f);
    EXPECT_TRUE(centre.IsWithin(Vector3(40.0f, -50.0f, 0.0f), 30.0f));
    EXPECT_TRUE(centre.IsWithin(centre, 0.0f));
    EXPECT_FALSE(centre.IsWithin(Vector3(40.5f, -20.0f, 30.0f), 30.0f));
    EXPECT_FALSE(centre.IsWithin(Vector3(10.0f, 10.5f, 30.0f), 30.0f));
    EXPECT_FALSE(centre.IsWithin(Vector3(10.0f, -20.0f, -0.5f), 30.0f));

    Vector3 s(1.0f, -2.0f, 3.0f);
    s.Scale(-2.0f);
    EXPECT_EQ(Vector3(-2.0f, 4.0f, -6.0f), s);
}

TEST(Matrix3, InverseOfIdentityAndOfGeneralMatrix)
{
    ExpectNear(Matrix3::Identity(), Matrix3::Identity().Inverse());

    // The determinant is 13.5, far from the singular limit, and the matrix is not symmetric, so a
    // result with rows and columns swapped would not pass.
    const float elements[9] = {2.0f, 0.5f, -1.0f, 1.0f, 3.0f, 0.25f, -2.0f, 1.5f, 4.0f};
    const Matrix3 a = Matrix3::FromElements(elements);
    ExpectNear(Matrix3::Identity(), a * a.Inverse());
    ExpectNear(Matrix3::Identity(), a.Inverse() * a);
    // The same formula serves either storage order: the inverse of the
    // transpose is the transpose of the inverse.
    ExpectNear(a.Inverse().Transposed(), a.Transposed().Inverse());
}

TEST(Matrix3, InverseOfNearlySingularIsZero)
{
    // A new Matrix3 starts as the identity, so setting the first element makes that element the
    // determinant. A magnitude of 1e-6 still counts as singular, with either sign, and the inverse
    // is then all zeros instead of huge or infinite values.
    for (float det : {1e-6f, -1e-6f, 0.0f})
    {
        Matrix3 a;
        a(0, 0) = det;
        EXPECT_FLOAT_EQ(det, a.Determinant());
        const Matrix3 inverse = a.Inverse();
        for (float element : inverse.m)
        {
            EXPECT_EQ(0.0f, element) << "det " << det;
        }
    }
    // Just over the limit the true inverse comes back: 1 / 2e-6 = 500000.
    Matrix3 justAbove;
    justAbove(0, 0) = 2e-6f;
    EXPECT_FLOAT_EQ(5e5f, justAbove.Inverse()(0, 0));
}

TEST(Matrix4, ColumnMajorStorage)
{
    // The translation fills the fourth column, elements 12 to 14. The accessor takes row, then
    // column: t(2, 3) is m[14].
    const Matrix4 t = Matrix4::Translation(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(1.0f, t.m[12]);
    EXPECT_EQ(2.0f, t.m[13]);
    EXPECT_EQ(3.0f, t.m[14]);
    EXPECT_EQ(1.0f, t.m[15]);
    EXPECT_EQ(3.0f, t(2, 3));
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), t.GetTranslation());
    EXPECT_EQ(Matrix4::TranslationOf(Vector3(1.0f, 2.0f, 3.0f)).GetTranslation(), t.GetTranslation());

    const Matrix4 s = Matrix4::Scaling(2.0f, 3.0f, 4.0f);
    ExpectNear(Vector4(2.0f, 6.0f, 12.0f, 1.0f), s.Transform(Vector4(1.0f, 2.0f, 3.0f, 1.0f)));
    // A direction ignores the translation; a point takes it.
    ExpectNear(Vector4(1.0f, 1.0f, 1.0f, 0.0f), t.Transform(Vector4(1.0f, 1.0f, 1.0f, 0.0f)));
    ExpectNear(Vector4(2.0f, 3.0f, 4.0f, 1.0f), t.Transform(Vector4(1.0f, 1.0f, 1.0f, 1.0f)));
    ExpectNear(Vector3(1.0f, 1.0f, 1.0f), t.RotateVector(Vector3(1.0f, 1.0f, 1.0f)));
}

TEST(Matrix4, ProductAppliesRightOperandFirst)
{
    const Matrix4 t = Matrix4::Translation(10.0f, 0.0f, 0.0f);
    const Matrix4 r = Matrix4::RotationZ(kPi * 0.5f);
    const Vector4 p(1.0f, 0.0f, 0.0f, 1.0f);
    // t * r first turns (1, 0, 0) to (0, 1, 0) and then moves it to (10, 1, 0). r * t moves it to
    // (11, 0, 0) first and then turns it to (0, 11, 0).
    ExpectNear(Vector4(10.0f, 1.0f, 0.0f, 1.0f), (t * r).Transform(p));
    ExpectNear(Vector4(0.0f, 11.0f, 0.0f, 1.0f), (r * t).Transform(p));

    Matrix4 inPlace = t;
    // MultiplyInPlace puts its argument on the right, so the argument is applied before the
    // transform already held.
    inPlace.MultiplyInPlace(r);
    ExpectNear(t * r, inPlace);

    const Matrix4 a = SampleTransform();
    const Matrix4 b = Matrix4::Perspective(50.0f, 1.5f, 1.0f, 100.0f);
    ExpectNear((a * b) * r, a * (b * r), 1e-4f);
    ExpectNear(a, a * Matrix4::Identity());
    // Transposing a product reverses the order of its factors.
    ExpectNear((a * b).Transposed(), b.Transposed() * a.Transposed(), 1e-4f);
}

TEST(Matrix4, InverseUndoesTransform)
{
    const Matrix4 a = SampleTransform();
    ExpectNear(Matrix4::Identity(), a * a.Inverse(), 1e-5f);
    ExpectNear(Matrix4::Identity(), a.Inverse() * a, 1e-5f);
    const Matrix4 p = Matrix4::Perspective(60.0f, 16.0f / 9.0f, 1.0f, 1000.0f);
    ExpectNear(Matrix4::Identity(), p * p.Inverse(), 1e-4f);

    // A scale of 0 on y makes the determinant 0. The inverse must be the zero matrix exactly, not
    // infinities or NaN.
    const Matrix4 flat = Matrix4::Scaling(1.0f, 0.0f, 1.0f);
    ExpectNear(Matrix4::Zero(), flat.Inverse(), 0.0f);
}

TEST(Matrix4, TransposeInPlace)
{
    Matrix4 a = SampleTransform();
    // Transpose works on the matrix itself, so a copy is needed to compare with. It only moves
    // elements, hence the exact comparisons.
    const Matrix4 original = a;
    a.Transpose();
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(original(r, c), a(c, r));
        }
    }
    a.Transpose();
    ExpectNear(original, a, 0.0f);
}

TEST(Matrix4, RotationZColumns)
{
    // The angle is in radians here, unlike AxisAngle. Column 0 is where +x ends up and column 1
    // where +y does, so a positive angle turns +x towards +y.
    const float angle = 0.3f;
    const Matrix4 r = Matrix4::RotationZ(angle);
    ExpectNear(Vector4(std::cos(angle), std::sin(angle), 0.0f, 0.0f), r.Column(0));
    ExpectNear(Vector4(-std::sin(angle), std::cos(angle), 0.0f, 0.0f), r.Column(1));
    ExpectNear(Vector4(0.0f, 0.0f, 1.0f, 0.0f), r.Column(2));
    ExpectNear(Vector4(0.0f, 0.0f, 0.0f, 1.0f), r.Column(3));
}

TEST(Matrix4, AxisAngleTakesDegreesAndAgreesWithRotationZ)
{
    const Matrix4 a = Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 1.0f, 0.0f), 90.0f);
    ExpectNear(Matrix4::RotationZ(kPi * 0.5f), a);
    ExpectNear(Vector3(0.0f, 1.0f, 0.0f), a.RotateVector(Vector3(1.0f, 0.0f, 0.0f)));

    // The axis is normalised first and is left where it is by the rotation.
    const Vector4 axis(2.0f, -1.0f, 3.0f, 0.0f);
    const Matrix4 r = Matrix4::AxisAngle(axis, 123.0f);
    ExpectNear(axis.Normalized().Xyz(), r.RotateVector(axis.Normalized().Xyz()));
    // The transpose of a pure rotation is its inverse; an axis that was not normalised would break
    // this.
    ExpectNear(Matrix4::Identity(), r * r.Transposed());
    // Right-hand rule: about +x, +y turns to +z.
    ExpectNear(Vector3(0.0f, 0.0f, 1.0f),
               Matrix4::AxisAngle(Vector3(5.0f, 0.0f, 0.0f), 90.0f).RotateVector(Vector3(0.0f, 1.0f, 0.0f)));
}

TEST(Matrix4, AxisAngleOfZeroAxisIsIdentity)
{
    // Only x, y and z make up the axis, so the w of 1 does not rescue it. Without a direction
    // there is nothing to turn about, and the result is exactly the identity, not NaN.
    ExpectNear(Matrix4::Identity(), Matrix4::AxisAngle(Vector4(0.0f, 0.0f, 0.0f, 1.0f), 45.0f), 0.0f);
}

TEST(Matrix4, FromAxesColumns)
{
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const Vector3 forward(0.0f, 0.0f, -1.0f);
    // Column 0 is up cross forward: +y cross -z gives -x. Swapping the operands would mirror the
    // basis.
    const Matrix4 m = Matrix4::FromAxes(up, forward);
    ExpectNear(Vector4(-1.0f, 0.0f, 0.0f, 0.0f), m.Column(0));
    ExpectNear(Vector4(up, 0.0f), m.Column(1));
    ExpectNear(Vector4(forward, 0.0f), m.Column(2));
    ExpectNear(Vector4(0.0f, 0.0f, 0.0f, 1.0f), m.Column(3));
}

TEST(Matrix4, OrthoMapsBoxToUnitCube)
{
    // Near and far are distances along -z. Depth becomes -0.2 * z - 1.2, so z = -1 gives -1 and z
    // = -11 gives +1; x = -100 gives -100 / 200 - 0.5 = -1.
    const Matrix4 o = Matrix4::Ortho(-100.0f, 300.0f, 50.0f, 250.0f, 1.0f, 11.0f);
    EXPECT_FLOAT_EQ(2.0f / 400.0f, o(0, 0));
    EXPECT_FLOAT_EQ(2.0f / 200.0f, o(1, 1));
    EXPECT_FLOAT_EQ(-2.0f / 10.0f, o(2, 2));
    EXPECT_FLOAT_EQ(1.0f, o(3, 3));
    EXPECT_FLOAT_EQ(-200.0f / 400.0f, o(0, 3));
    EXPECT_FLOAT_EQ(-300.0f / 200.0f, o(1, 3));
    EXPECT_FLOAT_EQ(-12.0f / 10.0f, o(2, 3));
    ExpectNear(Vector4(-1.0f, -1.0f, -1.0f, 1.0f), o.Transform(Vector4(-100.0f, 50.0f, -1.0f, 1.0f)));
    ExpectNear(Vector4(1.0f, 1.0f, 1.0f, 1.0f), o.Transform(Vector4(300.0f, 250.0f, -11.0f, 1.0f)));
}

TEST(Matrix4, PerspectiveTakesDegrees)
{
    // The field of view is vertical: 1 / tan(30°) = 1.732 lands in the y scale, and the aspect
    // ratio of 2 halves the x scale. The -1 in the last row makes w equal to -z.
    const Matrix4 p = Matrix4::Perspective(60.0f, 2.0f, 1.0f, 1e6f);
    EXPECT_NEAR(1.7320508f, p(1, 1), 1e-5f);
    EXPECT_NEAR(1.7320508f / 2.0f, p(0, 0), 1e-5f);
    EXPECT_EQ(-1.0f, p(3, 2));
    EXPECT_EQ(0.0f, p(3, 3));
    EXPECT_EQ(0.0f, p(0, 3));

    // Near and far planes land on -1 and +1 after the divide by w.
    const Matrix4 q = Matrix4::Perspective(45.0f, 1.0f, 2.0f, 50.0f);
    // With near 2 and far 50, z = -2 gives (104 - 200) / 48 = -2 and w = 2, hence -1 after the
    // divide.
    const Vector4 nearPoint = q.Transform(Vector4(0.0f, 0.0f, -2.0f, 1.0f));
    const Vector4 farPoint = q.Transform(Vector4(0.0f, 0.0f, -50.0f, 1.0f));
    EXPECT_NEAR(-1.0f, nearPoint.z / nearPoint.w, 1e-5f);
    EXPECT_NEAR(1.0f, farPoint.z / farPoint.w, 1e-5f);
}

TEST(Matrix4, DegenerateProjectionsGiveIdentity)
{
    // Each entry makes one divisor zero: the field of view, the aspect ratio or the depth range of
    // a perspective, and the width, height or depth of an orthographic box.
    const Matrix4 cases[] = {
        Matrix4::Perspective(0.0f, 1.0f, 1.0f, 10.0f), Matrix4::Perspective(60.0f, 0.0f, 1.0f, 10.0f),
        Matrix4::Perspective(60.0f, 1.0f, 5.0f, 5.0f), Matrix4::Ortho(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f),
        Matrix4::Ortho(0.0f, 1.0f, 2.0f, 2.0f, 0.0f, 1.0f), Matrix4::Ortho(0.0f, 1.0f, 0.0f, 1.0f, 3.0f, 3.0f),
    };
    for (const Matrix4& m : cases)
    {
        ExpectNear(Matrix4::Identity(), m, 0.0f);
    }
}

TEST(Matrix4, UpperLeftFeedsNormalMatrix)
{
    const Matrix4 a = SampleTransform();
    const Matrix3 upper = a.UpperLeft();
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(a(r, c), upper(r, c));
        }
    }
    // The normal matrix keeps a surface normal at right angles to a tangent
    // under non-uniform scale.
    const Matrix3 normalMatrix = upper.Inverse().Transposed();
    // The two start at right angles: 1*1 + 1*(-1) = 0. Multiplying the normal by the inverse
    // transpose cancels the matrix applied to the tangent, so the dot product stays 0; the plain
    // matrix would not keep it under this scale.
    const Vector3 tangent(1.0f, -1.0f, 0.0f);
    const Vector3 normal(1.0f, 1.0f, 0.0f);
    EXPECT_NEAR(0.0f, (normalMatrix * normal).Dot(upper * tangent), 1e-4f);
}

TEST(Quaternion, ToMatrixAgreesWithAxisAngle)
{
    struct Case
    {
        Vector3 axis;
        float degrees;
    };
    // Some axes are not of unit length, so both builders have to normalise. The angles include a
    // negative one, one past 180 degrees and zero.
    const Case cases[] = {
        {{0.0f, 0.0f, 1.0f}, 90.0f}, {{1.0f, 0.0f, 0.0f}, -30.0f}, {{1.0f, 2.0f, 3.0f}, 200.0f},
        {{-0.3f, 0.1f, 0.9f}, 12.5f}, {{0.0f, 1.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        ExpectNear(Matrix4::AxisAngle(c.axis, c.degrees), Quaternion::FromAxisAngle(c.axis, c.degrees).ToMatrix());
    }
    ExpectNear(Matrix4::Identity(), Quaternion().ToMatrix(), 0.0f);
}

TEST(Quaternion, ProductAgreesWithMatrixProduct)
{
    // The axes differ, so the two rotations do not commute and a swapped product would fail. As
    // with matrices, a * b applies b first.
    const Quaternion a = Quaternion::FromAxisAngle(Vector3(1.0f, 2.0f, 0.5f), 70.0f);
    const Quaternion b = Quaternion::FromAxisAngle(Vector3(-1.0f, 0.0f, 2.0f), -40.0f);
    ExpectNear(a.ToMatrix() * b.ToMatrix(), (a * b).ToMatrix());
}

TEST(Quaternion, NormalizeLeavesUnitAndZeroAlone)
{
    // A length this close to 1 is left as it is, bit for bit, so the exact comparison holds.
    Quaternion nearlyUnit(0.0f, 0.0f, 0.0f, 1.0000004f);
    nearlyUnit.Normalize();
    EXPECT_EQ(1.0000004f, nearlyUnit.w);

    // Unlike Vector4, the length covers all four components: 3 and 4 give 5, and w is scaled with
    // the rest.
    Quaternion scaled(0.0f, 3.0f, 0.0f, 4.0f);
    scaled.Normalize();
    ExpectNear(Quaternion(0.0f, 0.6f, 0.0f, 0.8f), scaled);

    Quaternion zero(0.0f, 0.0f, 0.0f, 0.0f);
    zero.Normalize();
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.w);
}

TEST(Quaternion, SlerpEndsAndMidpoint)
{
    const Quaternion a = Quaternion::FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), 0.0f);
    const Quaternion b = Quaternion::FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), 90.0f);
    ExpectNear(a, Quaternion::Slerp(0.0f, a, b));
    ExpectNear(b, Quaternion::Slerp(1.0f, a, b));
    ExpectNear(Quaternion::FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), 45.0f), Quaternion::Slerp(0.5f, a, b));
    // The quarter point tells a true slerp from a normalised linear blend, which would reach only
    // about 21.6 degrees. At the midpoint both give 45.
    ExpectNear(Quaternion::FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), 22.5f), Quaternion::Slerp(0.25f, a, b));

    // Inputs are normalised before blending.
    ExpectNear(b, Quaternion::Slerp(1.0f, a * 3.0f, b * 0.5f));
}

TEST(Quaternion, SlerpTakesShorterArc)
{
    // The rotations are 40 degrees apart, but the negated b makes the dot product -cos(20°) =
    // -0.94. Slerp has to flip one side; otherwise the midpoint would be a turn of 210 degrees
    // instead of 30.
    const Quaternion a = Quaternion::FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), 10.0f);
    const Quaternion b = -Quaternion::FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), 50.0f);
    // At t = 1 the result is -b: the same rotation as b.
    ExpectNear(-b, Quaternion::Slerp(1.0f, a, b));
    ExpectNear(Matrix4::AxisAngle(Vector3(0.0f, 0.0f, 1.0f), 30.0f), Quaternion::Slerp(0.5f, a, b).ToMatrix());
}

TEST(Quaternion, SlerpOfEqualOrientationsBlendsLinearly)
{
    const Quaternion a = Quaternion::FromAxisAngle(Vector3(1.0f, 1.0f, 0.0f), 33.0f);
    // Between equal inputs the angle is 0, and weights divided by its sine would be 0 / 0. The
    // result must stay finite and equal to the input for every t.
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
    {
        const Quaternion q = Quaternion::Slerp(t, a, a);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
        ExpectNear(a, q);
    }
    // Nearly equal orientations stay finite too.
    const Quaternion b = Quaternion::FromAxisAngle(Vector3(1.0f, 1.0f, 0.0f), 33.01f);
    const Quaternion q = Quaternion::Slerp(0.5f, a, b);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
}

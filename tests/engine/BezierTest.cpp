#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/BezierSegment.h"
#include "engine/MathUtil.h"

namespace
{
constexpr float kZ = -200.0f;

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Straight along +x from 0 to 10 at constant speed: 10 units per unit of t.
BezierSegment StraightSegment()
{
    return BezierSegment(Vector3(0.0f, 0.0f, kZ), Vector3(10.0f / 3.0f, 0.0f, kZ),
                         Vector3(20.0f / 3.0f, 0.0f, kZ), Vector3(10.0f, 0.0f, kZ));
}

// An S-bend with a different z on every control point.
BezierSegment BentSegment()
{
    return BezierSegment(0.0f, 0.0f, 1.0f, 0.0f, 40.0f, 2.0f, 60.0f, -20.0f, 3.0f, 60.0f, 20.0f, 4.0f);
}
} // namespace

TEST(BezierSegment, UnitStepOfStraightSegmentIsAboutOneTenth)
{
    const BezierSegment s = StraightSegment();
    EXPECT_NEAR(0.1f, s.m_unitStep, 0.00015f);
    const Vector3 start = s.PointAt(0.0f);
    // It is the first multiple of the grain that reaches a unit.
    EXPECT_GE(start.DistanceTo(s.PointAt(s.m_unitStep)), 1.0f);
    EXPECT_LT(start.DistanceTo(s.PointAt(s.m_unitStep - BezierSegment::kUnitStepIncrement)), 1.0f);
}

TEST(BezierSegment, UnitStepSearchEndsOnShortSegments)
{
    const BezierSegment shortSegments[] = {
        BezierSegment(),
        BezierSegment(Vector3(5.0f, 5.0f, kZ), Vector3(5.0f, 5.0f, kZ), Vector3(5.0f, 5.0f, kZ),
                      Vector3(5.0f, 5.0f, kZ)),
        BezierSegment(0.0f, 0.0f, kZ, 0.2f, 0.3f, kZ, 0.5f, -0.2f, kZ, 0.9f, 0.0f, kZ),
        // Leaves and comes back: the far end is near the start again.
        BezierSegment(0.0f, 0.0f, kZ, 0.8f, 0.8f, kZ, -0.8f, 0.8f, kZ, 0.0f, 0.1f, kZ),
    };
    for (const BezierSegment& s : shortSegments)
    {
        EXPECT_GT(s.m_unitStep, 0.0f);
        EXPECT_LE(s.m_unitStep, 1.0f);
        // With the whole segment as one step the samplers see its start only.
        EXPECT_EQ(0.0f, s.ClosestParameter(Vector3(100.0f, 100.0f, kZ)));
    }
}

TEST(BezierSegment, UnitStepOfSegmentReachingAUnitOnlyAtItsEnd)
{
    const BezierSegment s(0.0f, 0.0f, kZ, 0.3f, 0.0f, kZ, 0.6f, 0.0f, kZ, 1.0f, 0.0f, kZ);
    EXPECT_GT(s.m_unitStep, 0.99f);
    EXPECT_LE(s.m_unitStep, 1.0f);
}

TEST(BezierSegment, SamplingEndsWhateverTheStep)
{
    BezierSegment s = StraightSegment();
    for (float step : {0.0f, -1.0f, 1e-30f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()})
    {
        s.m_unitStep = step;
        EXPECT_GE(s.SampleStep(), BezierSegment::kUnitStepIncrement) << step;
        const float t = s.ClosestParameter(Vector3(5.0f, 1.0f, kZ));
        EXPECT_GE(t, 0.0f);
        EXPECT_LT(t, 1.0f);
    }
}

TEST(BezierSegment, PointAtClampsAndKeepsStartZ)
{
    const BezierSegment s = BentSegment();
    ExpectNear(Vector3(0.0f, 0.0f, 1.0f), s.PointAt(-0.5f));
    ExpectNear(Vector3(0.0f, 0.0f, 1.0f), s.PointAt(0.0f));
    ExpectNear(Vector3(60.0f, 20.0f, 4.0f), s.PointAt(1.5f));
    ExpectNear(Vector3(60.0f, 20.0f, 4.0f), s.PointAt(1.0f));
    // B(1/2) = (P0 + 3 P1 + 3 P2 + P3) / 8, on the start's plane.
    ExpectNear(Vector3((0.0f + 0.0f + 180.0f + 60.0f) / 8.0f, (0.0f + 120.0f - 60.0f + 20.0f) / 8.0f, 1.0f),
               s.PointAt(0.5f));
    // B(1/4) by the Bernstein weights 27, 27, 9, 1 over 64.
    ExpectNear(Vector3((27.0f * 0.0f + 27.0f * 0.0f + 9.0f * 60.0f + 60.0f) / 64.0f,
                       (27.0f * 0.0f + 27.0f * 40.0f - 9.0f * 20.0f + 20.0f) / 64.0f, 1.0f),
               s.PointAt(0.25f));
}

TEST(BezierSegment, TangentAtIsUnitDerivativeInPlane)
{
    const BezierSegment straight = StraightSegment();
    for (float t : {0.0f, 0.3f, 1.0f})
    {
        ExpectNear(Vector3(1.0f, 0.0f, 0.0f), straight.TangentAt(t));
    }

    const BezierSegment bent = BentSegment();
    // At the start the tangent points at P1, at the end it comes from P2.
    ExpectNear(Vector3(0.0f, 1.0f, 0.0f), bent.TangentAt(0.0f));
    ExpectNear(Vector3(0.0f, 1.0f, 0.0f), bent.TangentAt(1.0f));
    for (float t : {0.1f, 0.5f, 0.77f})
    {
        const Vector3 tangent = bent.TangentAt(t);
        EXPECT_NEAR(1.0f, tangent.Length(), 1e-5f);
        EXPECT_EQ(0.0f, tangent.z);
        // Agrees with a central difference of the points.
        const Vector3 chord = bent.PointAt(t + 1e-3f) - bent.PointAt(t - 1e-3f);
        ExpectNear(Vector3(chord.x, chord.y, 0.0f).Normalized(), tangent, 1e-3f);
    }

    const BezierSegment point(Vector3(3.0f, 4.0f, kZ), Vector3(3.0f, 4.0f, kZ), Vector3(3.0f, 4.0f, kZ),
                              Vector3(3.0f, 4.0f, kZ));
    EXPECT_EQ(Vector3(0.0f, 0.0f, 0.0f), point.TangentAt(0.5f));
}

TEST(BezierSegment, BoundsOfControlPoints)
{
    struct Case
    {
        BezierSegment segment;
        float centreX, centreY, centreZ, halfWidth, halfHeight;
    };
    const Case cases[] = {
        {BentSegment(), 30.0f, 10.0f, 1.0f, 30.0f, 30.0f},
        {StraightSegment(), 5.0f, 0.0f, kZ, 5.0f, 0.0f},
        // Every point beyond 1e9 in x: the minimum keeps its start value.
        {BezierSegment(2e9f, 0.0f, 0.0f, 3e9f, 1.0f, 0.0f, 4e9f, 2.0f, 0.0f, 5e9f, 3.0f, 0.0f), 3e9f, 1.5f, 0.0f,
         2e9f, 1.5f},
    };
    for (const Case& c : cases)
    {
        const BezierSegment& s = c.segment;
        EXPECT_FLOAT_EQ(c.centreX, s.m_centre.x);
        EXPECT_FLOAT_EQ(c.centreY, s.m_centre.y);
        EXPECT_FLOAT_EQ(c.centreZ, s.m_centre.z);
        EXPECT_FLOAT_EQ(c.halfWidth, s.m_halfWidth);
        EXPECT_FLOAT_EQ(c.halfHeight, s.m_halfHeight);
    }
}

TEST(BezierSegment, TranslateMovesPointsAndCentreOnly)
{
    BezierSegment s = BentSegment();
    const float step = s.m_unitStep;
    s.Translate(5.0f, -5.0f, 2.0f);
    ExpectNear(Vector3(5.0f, -5.0f, 3.0f), s.m_controlPoints[0]);
    ExpectNear(Vector3(65.0f, 15.0f, 6.0f), s.m_controlPoints[3]);
    EXPECT_FLOAT_EQ(35.0f, s.m_centre.x);
    EXPECT_FLOAT_EQ(5.0f, s.m_centre.y);
    EXPECT_FLOAT_EQ(3.0f, s.m_centre.z);
    EXPECT_FLOAT_EQ(30.0f, s.m_halfWidth);
    EXPECT_EQ(step, s.m_unitStep);
}

TEST(BezierSegment, RotateAboutCentreOfNewSegment)
{
    // Straight from (0, 0) to (10, 0): centre (5, 0). A quarter turn stands it
    // upright through the same centre.
    BezierSegment s = StraightSegment();
    const float step = s.m_unitStep;
    s.RotateAboutCentre(Matrix4::AxisAngle(Vector3(0.0f, 0.0f, 1.0f), 90.0f));
    ExpectNear(Vector3(5.0f, -5.0f, kZ), s.m_controlPoints[0]);
    ExpectNear(Vector3(5.0f, 5.0f, kZ), s.m_controlPoints[3]);
    EXPECT_NEAR(5.0f, s.m_centre.x, 1e-5f);
    EXPECT_NEAR(0.0f, s.m_centre.y, 1e-5f);
    EXPECT_NEAR(0.0f, s.m_halfWidth, 1e-5f);
    EXPECT_NEAR(5.0f, s.m_halfHeight, 1e-5f);
    EXPECT_EQ(step, s.m_unitStep);
    // The translation of the matrix plays no part.
    BezierSegment t = StraightSegment();
    t.RotateAboutCentre(Matrix4::Translation(100.0f, 100.0f, 100.0f));
    ExpectNear(StraightSegment().m_controlPoints[3], t.m_controlPoints[3]);
}

TEST(BezierSegment, ClosestSampleOfStraightSegment)
{
    const BezierSegment s = StraightSegment();
    const float t = s.ClosestParameter(Vector3(5.02f, 3.0f, kZ));
    EXPECT_NEAR(0.5f, t, s.m_unitStep);
    const Vector4 p = s.ClosestPoint(Vector3(5.02f, 3.0f, kZ));
    EXPECT_NEAR(5.0f, p.x, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, p.y);
    EXPECT_FLOAT_EQ(kZ, p.z);
    EXPECT_EQ(0.0f, p.w);
    // The end point itself is never sampled: the last sample lies just below t = 1.
    const float end = s.ClosestParameter(Vector3(20.0f, 0.0f, kZ));
    EXPECT_LT(end, 1.0f);
    EXPECT_GT(end, 1.0f - 1.5f * s.m_unitStep);
}

TEST(BezierSegment, ClosestOfFarPointIsNone)
{
    const BezierSegment s = StraightSegment();
    const Vector3 far(0.0f, 200000.0f, kZ);
    EXPECT_EQ(1.0f, s.ClosestParameter(far));
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 0.0f), s.ClosestPoint(far));
}

#include "BezierSegment.h"

#include <cmath>

#include "MathUtil.h"

namespace
{
// Samples farther than this from the query never count as nearest.
constexpr float kFarthestSample = 100000.0f;
constexpr float kBoundsMinimumStart = 1e9f;
constexpr float kBoundsMaximumStart = -1e10f;
} // namespace

BezierSegment::BezierSegment()
{
    // Coincident points: no part of the segment is a unit from its start, which
    // is what ComputeUnitStep would conclude after its full search.
    m_unitStep = 1.0f;
    ComputeBounds();
}

BezierSegment::BezierSegment(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2,
                             float z2, float x3, float y3, float z3)
{
    SetControlPoints(Vector3(x0, y0, z0), Vector3(x1, y1, z1), Vector3(x2, y2, z2), Vector3(x3, y3, z3));
}

BezierSegment::BezierSegment(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    SetControlPoints(p0, p1, p2, p3);
}

void BezierSegment::SetControlPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    m_controlPoints[0] = p0;
    m_controlPoints[1] = p1;
    m_controlPoints[2] = p2;
    m_controlPoints[3] = p3;
    // The box is computed here as well, so that a new segment rotates about a
    // defined centre.
    ComputeBounds();
    ComputeUnitStep();
}

void BezierSegment::ComputeUnitStep()
{
    const Vector3 start = PointAt(0.0f);
    m_unitStep = 0.0f;
    // The search always takes at least one step. It is bounded at t = 1: past
    // there PointAt is the end point, so a segment that stays within a unit of
    // its start would otherwise search for ever.
    do
    {
        m_unitStep += kUnitStepIncrement;
    } while (m_unitStep < 1.0f && start.DistanceTo(PointAt(m_unitStep)) < 1.0f);

    if (m_unitStep > 1.0f)
    {
        m_unitStep = 1.0f;
    }
}

void BezierSegment::ComputeBounds()
{
    float minX = kBoundsMinimumStart;
    float minY = kBoundsMinimumStart;
    float maxX = kBoundsMaximumStart;
    float maxY = kBoundsMaximumStart;
    for (const Vector3& p : m_controlPoints)
    {
        if (p.x < minX)
        {
            minX = p.x;
        }
        if (p.y < minY)
        {
            minY = p.y;
        }
        if (p.x > maxX)
        {
            maxX = p.x;
        }
        if (p.y > maxY)
        {
            maxY = p.y;
        }
    }
    m_halfWidth = std::fabs(maxX - minX) * 0.5f;
    m_halfHeight = std::fabs(maxY - minY) * 0.5f;
    m_centre.x = (minX + maxX) * 0.5f;
    m_centre.y = (minY + maxY) * 0.5f;
    m_centre.z = m_controlPoints[0].z;
}

Vector3 BezierSegment::PointAt(float t) const
{
    if (t <= 0.0f)
    {
        return m_controlPoints[0];
    }
    if (t >= 1.0f)
    {
        return m_controlPoints[3];
    }
    static constexpr float kBinomial[4] = {1.0f, 3.0f, 3.0f, 1.0f};
    const float s = 1.0f - t;
    float x = 0.0f;
    float y = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const float weight = kBinomial[i] * PowInt(s, 3 - i) * PowInt(t, i);
        x += weight * m_controlPoints[i].x;
        y += weight * m_controlPoints[i].y;
    }
    return Vector3(x, y, m_controlPoints[0].z);
}

Vector3 BezierSegment::TangentAt(float t) const
{
    static constexpr float kCoefficient[3] = {3.0f, 6.0f, 3.0f};
    const float s = 1.0f - t;
    float dx = 0.0f;
    float dy = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float weight = kCoefficient[i] * PowInt(s, 2 - i) * PowInt(t, i);
        dx += weight * (m_controlPoints[i + 1].x - m_controlPoints[i].x);
        dy += weight * (m_controlPoints[i + 1].y - m_controlPoints[i].y);
    }
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return Vector3(dx / length, dy / length, 0.0f);
}

void BezierSegment::Translate(float dx, float dy, float dz)
{
    const Vector3 delta(dx, dy, dz);
    for (Vector3& p : m_controlPoints)
    {
        p += delta;
    }
    m_centre.x += dx;
    m_centre.y += dy;
    m_centre.z += dz;
}

void BezierSegment::RotateAboutCentre(const Matrix4& m)
{
    const Vector3 centre = m_centre.Xyz();
    for (Vector3& p : m_controlPoints)
    {
        p = m.RotateVector(p - centre) + centre;
    }
    ComputeBounds();
}

float BezierSegment::SampleStep() const
{
    // Written so that a NaN step also falls back to the grain.
    return m_unitStep >= kUnitStepIncrement ? m_unitStep : kUnitStepIncrement;
}

bool BezierSegment::FindClosest(const Vector3& q, float& parameter, Vector3& point) const
{
    const float step = SampleStep();
    float best = kFarthestSample;
    bool found = false;
    for (float t = 0.0f; t < 1.0f; t += step)
    {
        const Vector3 sample = PointAt(t);
        const float distance = q.DistanceTo(sample);
        if (distance < best)
        {
            best = distance;
            parameter = t;
            point = sample;
            found = true;
        }
    }
    return found;
}

float BezierSegment::ClosestParameter(const Vector3& q) const
{
    float parameter = 1.0f;
    Vector3 point;
    FindClosest(q, parameter, point);
    return parameter;
}

Vector4 BezierSegment::ClosestPoint(const Vector3& q) const
{
    float parameter = 1.0f;
    Vector3 point;
    if (!FindClosest(q, parameter, point))
    {
        return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return Vector4(point, 0.0f);
}

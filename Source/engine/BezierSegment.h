#pragma once

#include "Matrix4.h"
#include "Vector3.h"
#include "Vector4.h"

// One cubic Bezier segment on a plane of constant z (that of the first control
// point). Curves are chains of these, copied by value. The segment keeps the box
// of its control points and the parameter step that moves about one world unit
// from its start, so that walkers and samplers advance by distance, not by t.
class BezierSegment
{
public:
    // The parameter grain of the unit-step search and the smallest step any
    // sampler takes.
    static constexpr float kUnitStepIncrement = 0.0001f;

    // All four control points at the origin; box and unit step set accordingly.
    BezierSegment();
    // Stores the control points and computes the box and the unit step.
    BezierSegment(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2, float z2,
                  float x3, float y3, float z3);
    BezierSegment(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);

    // Replaces the control points and recomputes the box and the unit step.
    void SetControlPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);

    // The first accumulated multiple of 0.0001 at which the curve lies one unit
    // or more from its start. A segment that never gets that far (all of it
    // within a unit of the start) stops the search at t = 1 and takes the
    // whole segment as its step.
    void ComputeUnitStep();
    // Box of the control points in x and y; the centre takes the start's z.
    void ComputeBounds();

    // The point at t, clamped to the ends; inside, z is that of the start.
    Vector3 PointAt(float t) const;
    // Unit tangent in x and y (z = 0) at t, not clamped; a zero derivative gives
    // the zero vector.
    Vector3 TangentAt(float t) const;

    // Moves control points and centre; box size and unit step stay.
    void Translate(float dx, float dy, float dz);
    // Turns the control points by the upper-left 3x3 of m about the centre, then
    // recomputes the box. The unit step is kept.
    void RotateAboutCentre(const Matrix4& m);

    // The step samplers use: the unit step, but never less than the search grain,
    // so that a walk over t always reaches the end.
    float SampleStep() const;

    // Samples from t = 0 in steps of SampleStep() while t < 1. The parameter of
    // the nearest sample, or 1 when none lies within 100000 of q.
    float ClosestParameter(const Vector3& q) const;
    // The nearest sample with w = 0, or all zeros when none lies within 100000 of q.
    Vector4 ClosestPoint(const Vector3& q) const;

    Vector3 m_controlPoints[4];
    // Centre of the box in x and y, z of the start; w is never set here.
    Vector4 m_centre;
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_unitStep = 1.0f;

private:
    // The nearest-sample search behind ClosestParameter and ClosestPoint; false
    // when no sample lies within 100000 of q.
    bool FindClosest(const Vector3& q, float& parameter, Vector3& point) const;
};

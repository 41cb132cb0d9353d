#pragma once

#include <vector>

#include "engine/BezierSegment.h"
#include "physics/Shape.h"

// A chain of Bezier segments. Bodies never collide through curves; paths,
// tubes and movers use them.
class CurveShape : public Shape {
public:
    CurveShape() : Shape(ShapeKind::Curve) {}
    explicit CurveShape(RigidBody* owner) : Shape(ShapeKind::Curve, owner) {}

    // Appends the segment and its control points (all four for the first
    // segment, P1 to P3 after that). Bounds are left to ComputeBounds.
    void AddSegment(BezierSegment segment);
    void Clear();
    void ComputeBounds(bool recentre);
    // The index of the segment nearest to the point, with its parameter in t.
    // With atEnd set, the last segment near t = 1 answers the segment count;
    // with it clear, segment 0 near t = 0 answers -1. A curve without segments
    // answers kNoSegment and t = 0.
    int FindClosestSegment(const Vector3& point, float& t, bool atEnd);

    bool ContainsPoint(const Vector4& point) override;
    void Move(float dx, float dy, float dz) override;
    void Rotate(float degrees) override;
    float GetWidth() override;
    float GetHeight() override;
    void DebugDraw(Graphics& graphics, const Vector4& colour) override;
    // Appends copies of the other curve's segments; this curve is not cleared.
    void CopyFrom(Shape& other) override;

    static constexpr int kNoSegment = -2;

    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    std::vector<Vector3> m_controlPoints;
    std::vector<BezierSegment> m_segments;

private:
    void AppendControlPoints(const BezierSegment& segment);
};

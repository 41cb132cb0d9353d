#pragma once

#include "physics/Shape.h"

// A segment between two end points. Everything but the end points is derived
// by Recompute, which must run after the end points change. The inherited
// position field stays at its constructed value: GetPosition reports the
// midpoint instead, while the depth test of the collision pass reads the field
// and so sees every line at z = 0.
class LineShape : public Shape {
public:
    LineShape() : Shape(ShapeKind::Line) {}
    explicit LineShape(RigidBody* owner) : Shape(ShapeKind::Line, owner) {}
    LineShape(const Vector3& begin, const Vector3& end);

    void Recompute();
    void SetEndPoints(const Vector3& begin, const Vector3& end);

    // Within one unit of the segment.
    bool ContainsPoint(const Vector4& point) override;
    void Move(float dx, float dy, float dz) override;
    // Turns both ends about the midpoint; the angle field is not changed.
    void Rotate(float degrees) override;
    Vector4 GetPosition() override;
    // Moves the midpoint to the target.
    void SetPosition(const Vector4& target) override;
    float GetWidth() override;
    float GetHeight() override;
    void DebugDraw(Graphics& graphics, const Vector4& colour) override;
    void CopyFrom(Shape& other) override;
    bool IsFinite() override;

    // The slope answered for a vertical line.
    static constexpr float kVerticalSlope = 2.0f;
    static constexpr float kContainsMargin = 1.0f;

    // (direction.y, -direction.x, 0): the unit normal in the xy plane.
    Vector3 m_normal;
    // Unit vector from the end point toward the begin point.
    Vector3 m_direction;
    Vector3 m_begin;
    Vector3 m_end;
    Vector3 m_midpoint;
    float m_slope = 0.0f;
    // normal . end: the line's plane is {p : normal . p = plane offset}.
    float m_planeOffset = 0.0f;
    float m_length = 0.0f;
};

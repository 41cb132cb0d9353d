#pragma once

#include "physics/Shape.h"

// A circle (a sphere in the depth-blind tests) of a radius about its position.
// Final: a body moves its circles in place, as Shape::Move does.
class CircleShape final : public Shape {
public:
    CircleShape() : Shape(ShapeKind::Circle) {}
    explicit CircleShape(RigidBody* owner) : Shape(ShapeKind::Circle, owner) {}

    bool ContainsPoint(const Vector4& point) override;
    void Rotate(float degrees) override;
    // radius += dw, never below 1; dh is not used.
    void Resize(float dw, float dh) override;
    float GetWidth() override;
    float GetHeight() override;
    void DebugDraw(Graphics& graphics, const Vector4& colour) override;
    void CopyFrom(Shape& other) override;

    static constexpr float kMinimumRadius = 1.0f;

    float m_radius = 0.0f;
};

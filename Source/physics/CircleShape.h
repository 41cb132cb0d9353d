#pragma once

#include "physics/Shape.h"

// A circle (a sphere in the depth-blind tests) of a radius about its position.
class CircleShape : public Shape {
public:
    CircleShape() = default;
    explicit CircleShape(RigidBody* owner) : Shape(owner) {}

    bool ContainsPoint(const Vector4& point) override;
    void Rotate(float degrees) override;
    // radius += dw, never below 1; dh is not used.
    void Resize(float dw, float dh) override;
    float GetWidth() override;
    float GetHeight() override;
    void DebugDraw(Graphics& graphics, const Vector4& colour) override;
    int32_t GetType() const override;
    void CopyFrom(Shape& other) override;

    static constexpr float kMinimumRadius = 1.0f;

    float m_radius = 0.0f;
};

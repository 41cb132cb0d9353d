#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "engine/Vector4.h"

class Graphics;
class RigidBody;

// The number GetType answers and MsgAddShape carries. 5 names no kind.
struct ShapeKind {
    enum : int32_t { None = 0, Circle = 1, Box = 2, Polygon = 3, Line = 4, Curve = 6 };
};

// A piece of geometry in world coordinates. Body shapes are built by Physics
// in its pool and moved and turned by their body; free-standing shapes (paths,
// outlines) are members of the object that uses them and have no owner.
class Shape {
public:

    virtual bool ContainsPoint(const Vector4& point) = 0;
    virtual void Move(float dx, float dy, float dz);
    virtual void Rotate(float degrees);
    virtual Vector4 GetPosition();
    // Moves by (target - position) over x, y, z; w is ignored.
    virtual void SetPosition(const Vector4& target);
    virtual float GetAngle();
    // Sets the angle field only; nothing is turned.
    virtual void SetAngle(float degrees);
    virtual void Resize(float dw, float dh);
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual void DebugDraw(Graphics& graphics, const Vector4& colour) = 0;
    // Fixed by the kind's constructor, so the collision pass reads it
    // without a call.
    int32_t GetType() const { return m_kind; }
    // The kinds whose Move is Shape's own (RigidBody.cpp checks it), which a
    // body may move by adding to the position.
    bool MovesByPosition() const { return m_kind == ShapeKind::Circle || m_kind == ShapeKind::Box; }
    // The other shape is of the same kind.
    virtual void CopyFrom(Shape& other);
    virtual ~Shape();

    // True when every coordinate the collision tests read is a finite number.
    virtual bool IsFinite();

    float m_restitution = 0.0f;
    float m_friction = 0.0f;
    RigidBody* m_owner = nullptr;
    // The normal of the last line or polygon edge this shape hit as the moving party.
    Vector3 m_contactNormal;
    // World centre; w is carried but not used.
    Vector4 m_position;
    uint8_t m_hit = 0;
    // Degrees about z; only boxes and polygons keep it up to date.
    float m_angle = 0.0f;

protected:
    explicit Shape(int32_t kind, RigidBody* owner = nullptr) : m_owner(owner), m_kind(kind) {}
    // Only a kind copies its own shapes, so a copy never carries another
    // kind's number.
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;

private:
    int32_t m_kind;
};

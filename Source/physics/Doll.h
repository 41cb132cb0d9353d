#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/PooledList.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "objects/Object.h"

class Mass;
class RigidBody;
class Rod;

// One point of a doll: its mass (null from its kill on) and its index in the
// layout.
struct DollPoint {
    ObjectPtr<Mass> mass;
    int32_t index = 0;
};

// A soft body of point masses braced by rods. Physics moves the points and
// keeps the rods like any others; the doll owns them, passes settings on to
// them and, after every step, derives its own centre, heading, angle,
// velocity and acceleration from its points, so game code can treat the
// cloud of points as one turning body. Created hidden and inactive.
class Doll : public Object {
public:
    // The step length the derivatives divide by; the dt of Update is not used.
    static constexpr float kStep = 0.016f;

    explicit Doll(GameEngine& engine);
    ~Doll() override;

    // Kills every point and rod.
    void OnDestroy() override;
    void SetVisible(bool visible) override;
    void SetActive(bool active) override;
    void SetPosition(float x, float y, float z, float w) override;
    void Translate(float dx, float dy, float dz) override;
    // Turns the heading and swings every point about the doll's position; the
    // angle follows at the next Update.
    void Rotate(float degrees) override;

    // Builds the layout of points and rods; nothing in a plain doll.
    virtual void Assemble(float x, float y, float z, float w, float v, float h);

    DollPoint AddPoint();
    // The rod keeps the points' distance at this moment.
    Rod* AddLink(const DollPoint& a, const DollPoint& b);
    void DisableCollision();
    void AddForce(float x, float y, float z);
    void SetVelocity(float x, float y, float z);
    // The total shared equally among the points.
    void SetInverseMass(float total);
    void SetDamping(float damping);
    void IgnoreCollisionWith(RigidBody* body);

    // The point of a layout index, or null.
    Mass* PointMass(int32_t index) const;
    std::size_t PointCount() const { return m_points.Size(); }
    std::size_t LinkCount() const { return m_links.Size(); }

    uint8_t m_assembled = 0;
    int32_t m_pointCounter = 0;
    PooledList<ObjectPtr<Rod>> m_links;
    PooledList<DollPoint> m_points;
    Vector3 m_velocity{};
    Vector3 m_acceleration{};
    float m_angularVelocity = 0.0f;
    float m_angularAcceleration = 0.0f;
    Vector3 m_previousVelocity{};
    Vector4 m_previousPosition{};
    // The heading of the previous step: the angular velocity is the turn
    // from it, a rate of turn as the velocity is a rate of motion.
    Vector4 m_referenceDirection{};
    float m_previousAngularVelocity = 0.0f;
    float m_referenceAngle = 0.0f;

protected:
    // Angle, angular velocity and acceleration, velocity and acceleration
    // from the new centre and heading; the rigid dolls call it from Update.
    void UpdateMotion();
    // Kills the points and rods of an earlier layout before a new one.
    void ClearLayout();
    // The point of the index placed at (x, y, z, w), its circle with it.
    void PlacePoint(int32_t index, float x, float y, float z, float w);
    void LinkPoints(const int32_t (*pairs)[2], std::size_t count);
    Vector3 PointPosition(int32_t index) const;
};

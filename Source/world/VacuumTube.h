#pragma once

#include <cstdint>

#include "objects/CurveCollection.h"
#include "objects/ObjectType.h"

class CircleShape;

// A tube along a curve that sucks the snake in at its entrance (the curve's
// first point, where a sensor circle sits) and carries it along the curve.
class VacuumTube : public CurveCollection {
public:
    // Close to the entrance a head that points out of the tube is leaving it.
    static constexpr float kLeavingDistance = 125.0f;
    // Every ring of the tube has these half extents.
    static constexpr float kRingHalfExtent = 1.7f;

    explicit VacuumTube(GameEngine& engine) : CurveCollection(engine) {
        m_type = ObjectType::VacuumTube;
        m_name = "VacuumTube";
        SetFlag(ObjectFlags::Sensor, true);
    }

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    // The path, then the entrance circle.
    void BuildShapes() override;
    void LayOutMembers(Object* member, float separation) override;
    Object* MakeMember(Object* member, bool first) override;

    CircleShape* GetEntrance() const;
    // The shapes; a white circle of the leaving distance round the entrance
    // and, in blue, the two sides of the entrance cone.
    void DebugDraw(Graphics& graphics) override;
    // The suction test for the head at a point with a direction: inside the
    // cone and not leaving head first.
    bool TakesHead(const Vector3& head, const Vector3& headDirection) const;

    // The tube has the snake; no more suction until the ride ends.
    bool m_occupied = false;
    float m_initialSpeed = 0.0f;
    float m_acceleration = 0.0f;
    float m_entranceAngle = 0.0f;
    float m_maxSpeed = 0.0f;
};

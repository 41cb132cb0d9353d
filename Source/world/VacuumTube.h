#pragma once

#include <cstdint>

#include "objects/CurveCollection.h"
#include "objects/ObjectType.h"

// A tube along a curve that sucks the player through.
class VacuumTube : public CurveCollection {
public:
    explicit VacuumTube(GameEngine& engine) : CurveCollection(engine) {
        m_type = ObjectType::VacuumTube;
        SetFlag(ObjectFlags::Sensor, true);
    }

    bool m_occupied = false;
    float m_initialSpeed = 0.0f;
    float m_acceleration = 0.0f;
    float m_entranceAngle = 0.0f;
    float m_maxSpeed = 0.0f;
};

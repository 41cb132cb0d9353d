#pragma once

#include <cstdint>

#include "engine/CheckedPtr.h"
#include "engine/Vector4.h"
#include "objects/ObjectType.h"
#include "world/Planet.h"

class RigidBody;

// A planet that pins the snake's head to its surface and carries it round
// as it turns.
class RotatorPlanet : public Planet {
public:
    explicit RotatorPlanet(GameEngine& engine) : Planet(engine) {
        m_type = ObjectType::RotatorPlanet;
    }

    void Release() override;
    void Attract() override;

    bool m_holdingHead = false;
    float m_savedInverseMass = 0.0f;
    ObjectPtr<RigidBody> m_heldMass;
    // Where the head was caught, in the planet's own turned frame.
    Vector4 m_headOffset{};
};

#pragma once

#include <cstdint>

#include "objects/Object.h"
#include "objects/ObjectType.h"

class RigidBody;

// Holds one rod constraint between two bodies; created hidden and inactive.
class Rod : public Object {
public:
    explicit Rod(GameEngine& engine) : Object(engine) {
        m_type = ObjectType::Rod;
        m_flags = 0;
    }

    RigidBody* m_bodyA = nullptr;
    RigidBody* m_bodyB = nullptr;
};

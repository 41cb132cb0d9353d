#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "physics/Doll.h"

// The hexagonal doll.
class RigidHexagon : public Doll {
public:
    explicit RigidHexagon(GameEngine& engine) : Doll(engine) {
        m_type = ObjectType::RigidHexagon;
        m_flags = 0;
    }
};

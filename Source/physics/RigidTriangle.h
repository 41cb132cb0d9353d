#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "physics/Doll.h"

// The triangular doll.
class RigidTriangle : public Doll {
public:
    explicit RigidTriangle(GameEngine& engine) : Doll(engine) {
        m_type = ObjectType::RigidTriangle;
        m_flags = 0;
    }
};

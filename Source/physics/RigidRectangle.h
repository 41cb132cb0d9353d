#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "physics/Doll.h"

// The rectangular doll.
class RigidRectangle : public Doll {
public:
    explicit RigidRectangle(GameEngine& engine) : Doll(engine) {
        m_type = ObjectType::RigidRectangle;
        m_flags = 0;
    }
};

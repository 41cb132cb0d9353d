#pragma once

#include <cstdint>

#include "objects/Object.h"
#include "objects/ObjectType.h"

// One link of a rope: a mass and the rod to the previous one; created hidden and inactive.
class RopeComponent : public Object {
public:
    explicit RopeComponent(GameEngine& engine) : Object(engine) {
        m_type = ObjectType::RopeComponent;
        m_flags = 0;
    }
};

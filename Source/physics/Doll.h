#pragma once

#include <cstdint>

#include "objects/Object.h"
#include "objects/ObjectType.h"

// A body of points and links; created hidden and inactive.
class Doll : public Object {
public:
    explicit Doll(GameEngine& engine) : Object(engine) {
        m_type = ObjectType::Doll;
        m_flags = 0;
    }
};

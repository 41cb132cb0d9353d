#pragma once

#include <cstdint>

#include "objects/Object.h"
#include "objects/ObjectType.h"

// A chain of masses linked by rods; created hidden, inactive and empty.
class Rope : public Object {
public:
    explicit Rope(GameEngine& engine) : Object(engine) {
        m_type = ObjectType::Rope;
        m_flags = 0;
    }

    float m_segmentLength = 0.0f;
    float m_relaxation = 0.0f;
};

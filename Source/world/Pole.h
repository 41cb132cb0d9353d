#pragma once

#include <cstdint>

#include "objects/BodyBase.h"

// The base of the poles the frog's tongue catches.
// Its base moves up to Trigger when Trigger lands; the kind keeps its place.
class Pole : public BodyBase {
public:
    explicit Pole(GameEngine& engine) : BodyBase(engine) {
        m_flags = ObjectFlags::kTriggerDefault;
    }
};

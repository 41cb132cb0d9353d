#pragma once

#include <cstdint>

#include "objects/Trigger.h"

// The base of the poles the frog's tongue catches.
class Pole : public Trigger {
public:
    explicit Pole(GameEngine& engine) : Trigger(engine) {
    }
};

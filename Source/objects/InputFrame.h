#pragma once

#include <cstdint>

#include "engine/Vector4.h"

// One frame of a recorded input track: the pad's trigger, the left stick and
// the player's position. The defaults are what a record file gives when a
// value is missing.
struct InputFrame {
    uint8_t trigger = 255;
    int16_t stickX = -1;
    int16_t stickY = -1;
    Vector4 position{};
};

#pragma once

#include "engine/Vector4.h"

// The broad-phase circle of a body: it points at the body's position, so it
// follows every move without being updated.
struct BoundingCircle {
    Vector4* centre = nullptr;
    float radius = 0.0f;
};

#pragma once

#include <cstdint>

#include "engine/Vector3.h"

// One CPU-simulated particle: a textured world-space quad that moves,
// fades out over one second once its lifetime has passed, and dies.
struct Particle {
    int32_t dead = 0;
    int32_t dying = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    float size[3] = {10.0f, 10.0f, 10.0f};
    // Degrees about +z.
    float angle = 0.0f;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Vector3 force{0.0f, 0.0f, 0.0f};
    Vector3 acceleration{0.0f, 0.0f, 0.0f};
    // Seconds before the fade-out begins; 0 lives forever.
    float lifetime = 1.0f;
    float age = 0.0f;
    // Velocity factor per step.
    float damping = 1.0f;

    // One simulation step of s seconds.
    void Integrate(float s);
};

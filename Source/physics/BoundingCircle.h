#pragma once

#include "engine/Vector4.h"

// The broad-phase circle of a body: it points at the body's position, so it
// follows every move without being updated.
struct BoundingCircle {
    Vector4* centre = nullptr;
    float radius = 0.0f;
};

// Inline: the pair test calls it for every candidate pair of bodies.
inline bool BoundingCirclesOverlap(const BoundingCircle& a, const BoundingCircle& b) {
    const Vector4& p = *a.centre;
    const Vector4& q = *b.centre;
    float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    float reach = a.radius + b.radius;
    return dx * dx + dy * dy + dz * dz < reach * reach;
}

#pragma once

#include "physics/Doll.h"

// A doll of 6 points on a triangle's corners and edge midpoints, braced
// across by 9 rods.
class RigidTriangle : public Doll {
public:
    explicit RigidTriangle(GameEngine& engine);

    // Centre between the apex (point 2) and the base midpoint (point 5),
    // heading from the base to the apex.
    void Update(float dt) override;
    void Assemble(float x, float y, float z, float w, float v, float h) override;
};

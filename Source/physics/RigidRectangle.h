#pragma once

#include "physics/Doll.h"

// A doll of 8 points on a rectangle's corners and edge midpoints, braced
// across by 13 rods.
class RigidRectangle : public Doll {
public:
    explicit RigidRectangle(GameEngine& engine);

    // Centre between points 0 and 4, heading from point 3 to point 7.
    void Update(float dt) override;
    // v is the vertical and h the horizontal half extent.
    void Assemble(float x, float y, float z, float w, float v, float h) override;
};

#pragma once

#include "physics/Doll.h"

// A doll of 8 points on an octagon, braced across by 12 rods.
class RigidHexagon : public Doll {
public:
    explicit RigidHexagon(GameEngine& engine);

    // Centre between the midpoints of the bottom and top edges, heading from
    // the bottom one to the top one.
    void Update(float dt) override;
    void Assemble(float x, float y, float z, float w, float v, float h) override;
};

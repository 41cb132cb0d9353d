#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "objects/ObjectType.h"
#include "world/GroundPatroller.h"

class LineShape;

// The snail: creeps back and forth along the outline of its land between its
// two patrol points, turning its body smoothly to the slope.
class Snail : public GroundPatroller {
public:
    explicit Snail(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Reset() override;

    // The edge the snail walks on, and the one nearest it this frame; both
    // belong to the land's outline.
    LineShape* m_surfaceEdge = nullptr;
    LineShape* m_nearestEdge = nullptr;
    bool m_isAligning = false;
    // -1 idle; counts 0..49 while a new edge is kept after an alignment.
    int32_t m_holdFrames = -1;
    // The outline's edge storage the two edges were taken from.
    uint64_t m_edgeGeneration = 0;
    static constexpr int32_t kHoldFrames = 50;

protected:
    // The snail asks its own editor flag, and leaves the points while it resets.
    bool PatrolPointsFollow() override { return m_editor != 0 && m_resetting == 0; }
};

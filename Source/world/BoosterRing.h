#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

class LineShape;

// A ring the pelican flies through to gain speed: its sensor is a line
// across the ring along its up axis, and the line's normal is the direction
// the boost sends the pelican. A used ring waits until the pelican frees it
// (the next ring, a glide end) or the level resets.
class BoosterRing : public Interactable {
public:
    explicit BoosterRing(GameEngine& engine);

    void BuildShapes() override;
    void Update(float dt) override;
    void Reset() override;

    LineShape* m_line = nullptr;
    uint8_t m_used = 0;
};

#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Enemy.h"

// One vulture of a cannon: flies one lap of the cannon's path, banking with
// its flight, and dies at the lap's end; never picked in the editor.
class Vulture : public Enemy {
public:
    explicit Vulture(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Vulture;
        SetFlag(ObjectFlags::Pickable, false);
    }

    void Init() override;
    void Update(float dt) override;
    // A level reset removes the vultures in flight.
    void Reset() override;
    // Updated and drawn off screen too.
    void SetCulled(bool culled) override;

    bool m_fliesLeft = true;
};

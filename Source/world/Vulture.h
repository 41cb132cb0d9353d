#pragma once

#include <cstdint>

#include "objects/ObjectType.h"
#include "world/Enemy.h"

// One vulture of a spawner; never picked in the editor.
class Vulture : public Enemy {
public:
    explicit Vulture(GameEngine& engine) : Enemy(engine) {
        m_type = ObjectType::Vulture;
        SetFlag(ObjectFlags::Pickable, false);
    }
};

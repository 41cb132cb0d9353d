#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A wall of tiles.
class Wall : public Interactable {
public:
    explicit Wall(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Wall;
    }

    int32_t m_tileCount = 0;
};

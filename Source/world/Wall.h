#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A wall of tiles.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class Wall : public BodyBase {
public:
    explicit Wall(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Wall;
        m_flags = ObjectFlags::kInteractableDefault;
    }

    int32_t m_tileCount = 0;
};

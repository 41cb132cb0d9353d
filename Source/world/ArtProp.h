#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A piece of scenery.
class ArtProp : public Interactable {
public:
    explicit ArtProp(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::ArtProp;
    }

    int32_t m_propType = 0;
    int32_t m_artValue = 0;
};

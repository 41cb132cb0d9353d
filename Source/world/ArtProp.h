#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A piece of scenery.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class ArtProp : public BodyBase {
public:
    explicit ArtProp(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::ArtProp;
        m_flags = ObjectFlags::kInteractableDefault;
    }

    int32_t m_propType = 0;
    int32_t m_artValue = 0;
};

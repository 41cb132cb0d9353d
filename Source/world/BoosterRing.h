#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A ring that boosts the pelican.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class BoosterRing : public BodyBase {
public:
    explicit BoosterRing(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::BoosterRing;
        m_flags = ObjectFlags::kInteractableDefault;
    }
};

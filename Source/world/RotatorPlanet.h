#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A planet the snake wraps around.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class RotatorPlanet : public BodyBase {
public:
    explicit RotatorPlanet(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::RotatorPlanet;
        m_flags = ObjectFlags::kInteractableDefault;
    }
};

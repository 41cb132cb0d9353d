#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

// A plane of fog in the scene.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class FogPlane : public BodyBase {
public:
    explicit FogPlane(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::FogPlane;
        m_flags = ObjectFlags::kInteractableDefault;
    }
};

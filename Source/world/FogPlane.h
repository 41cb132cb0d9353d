#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// A plane of fog in the scene.
class FogPlane : public Interactable {
public:
    explicit FogPlane(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::FogPlane;
    }
};

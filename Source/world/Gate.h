#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

class GateMovement;

// A gate that opens when its triggers say so.
class Gate : public Interactable {
public:
    explicit Gate(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Gate;
    }

    int32_t m_tileCount = 0;
    GateMovement* m_movement = nullptr;
};

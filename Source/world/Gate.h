#pragma once

#include <cstdint>

#include "objects/BodyBase.h"
#include "objects/ObjectType.h"

class GateMovement;

// A gate that opens when its triggers say so.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class Gate : public BodyBase {
public:
    explicit Gate(GameEngine& engine) : BodyBase(engine) {
        m_type = ObjectType::Gate;
        m_flags = ObjectFlags::kInteractableDefault;
    }

    int32_t m_tileCount = 0;
    GateMovement* m_movement = nullptr;
};

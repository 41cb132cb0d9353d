#pragma once

#include <cstdint>
#include <memory>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"
#include "world/GateMovement.h"


// A gate that opens when its triggers say so.
class Gate : public Interactable {
public:
    explicit Gate(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Gate;
    }

    // Gives the gate its movement (a slide up) when it has none.
    GateMovement* CreateMovement() {
        if (!m_ownedMovement) m_ownedMovement = std::make_unique<GateMovement>();
        m_movement = m_ownedMovement.get();
        return m_movement;
    }

    int32_t m_tileCount = 0;
    float m_areaOfEffect = 0.0f;
    std::unique_ptr<GateMovement> m_ownedMovement;
    GateMovement* m_movement = nullptr;
};

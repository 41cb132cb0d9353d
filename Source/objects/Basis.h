#pragma once

#include <cstdint>
#include <string>

#include "objects/BodyBase.h"

// Groups free-standing objects into one unit the editor moves, copies, scales and saves as a whole.
// Its base moves up to Interactable when Interactable lands; the kind keeps its place.
class Basis : public BodyBase {
public:
    explicit Basis(GameEngine& engine) : BodyBase(engine) {
        m_flags = ObjectFlags::kInteractableDefault;
    }

    Object* m_outlineLand = nullptr;
    float m_outlineHeight = 0.0f;
    std::string m_basisName{};
    bool m_growMembers = false;
};

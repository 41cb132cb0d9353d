#pragma once

#include <cstdint>

#include "objects/Interactable.h"
#include "objects/ObjectType.h"

// The protective bubble of the player's character. The character keeps it on
// itself and sized to itself every frame; while it is up, an enemy's touch
// breaks it instead of killing the character.
class Shield : public Interactable {
public:
    explicit Shield(GameEngine& engine) : Interactable(engine) {
        m_type = ObjectType::Shield;
        SetFlag(ObjectFlags::Pickable, false);
    }

    void Init() override;
    void Reset() override;
    // Drops the shield: no balls counted, down, and its glow cleared.
    void Break();

    float m_totalBallCount = 0.0f;
    float m_ballCount = 0.0f;
    bool m_isUp = false;
};

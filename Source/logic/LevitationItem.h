#pragma once

#include "logic/LogicItem.h"

// Bobs its owner up and down: the owner is pushed up for half a period of
// its frequency and down for the other half.
class LevitationItem : public LogicItem {
public:
    LevitationItem(GameEngine& engine, Interactable* owner) : LogicItem(engine, LogicItemType::Levitation, owner) {}

    void Start() override;
    void Update(float dt) override;

    float m_force = 0.0f;
    // Radians per second.
    float m_frequency = 0.0f;
    // Seconds since Start.
    float m_elapsed = 0.0f;
    // The linear damping the owner's body gets while it levitates.
    float m_damping = 0.0f;
};

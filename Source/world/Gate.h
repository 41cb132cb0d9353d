#pragma once

#include <cstdint>
#include <memory>

#include "objects/ObjectType.h"
#include "world/Barrage.h"
#include "world/GateMovement.h"

// A wall of gate tiles that slides up while the player is near it on its
// facing side and slides back when the player leaves.
class Gate : public Barrage {
public:
    explicit Gate(GameEngine& engine);

    void Init() override;
    void Update(float dt) override;
    void Reset() override;
    void DebugDraw(Graphics& graphics) override;

    // Gives the gate its movement (a slide up) when it has none.
    GateMovement* CreateMovement();
    // The side the gate opens for.
    Vector3 FacingNormal() const;
    // The opening rule, run every frame.
    void UpdateOpening();
    float Travelled() const;

    uint8_t m_locked = 0;
    uint8_t m_opened = 0;
    float m_areaOfEffect = 0.0f;
    std::unique_ptr<SlideUp> m_ownedMovement;
    GateMovement* m_movement = nullptr;
};

#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "objects/ObjectType.h"
#include "screens/Overlay.h"

// The skin shop of the shop level. Only its visit is built so far: it opens
// when the loading screen brings the player in and B leaves the level.
class Shop : public Overlay {
public:
    explicit Shop(GameEngine& engine) : Overlay(engine) { m_type = ObjectType::Shop; }

    void Start() override {
        if (!m_open) HideAll();
    }
    void Update(float dt) override;
    void HandleMessage(Message& message) override { HandleInput(message); }
    void Open();

    bool m_open = false;
    Vector4 m_characterPosition{};
    Vector4 m_characterUp{};
    Vector3 m_snakeOffset{};
    float m_characterRotationSpeed = 0.0f;
    float m_characterAngle = 0.0f;
    float m_changeYSafeZone = 0.0f;
    float m_changeXSafeZone = 0.0f;
    int32_t m_changeTime = 0;
};

#pragma once

#include <cstdint>

#include "characters/Character.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"

// The pelican: flies, glides, charges and rides booster tubes.
class Pelican : public Character {
public:
    explicit Pelican(GameEngine& engine) : Character(engine) {
        m_type = ObjectType::Pelican;
        // The bar's file is the character's tuning file, Data/Pelican.xml.
        m_tweakBar.SetBar(nullptr, "Pelican");
    }

    float m_steerForce = 0.0f;
    float m_levitationForce = 0.0f;
    float m_boostIncrement = 0.0f;
    float m_boostMax = 0.0f;
    float m_boostDeceleration = 0.0f;
    float m_boostTimer = 0.0f;
    float m_chargeRotation = 0.0f;
    float m_walkRotation = 0.0f;
    float m_walkHeuristic = 0.0f;
    float m_swirlForce = 0.0f;
    float m_swirlRotateSpeed = 0.0f;
    float m_swirlDecelaration = 0.0f;
    float m_swirlMinRotateSpeed = 0.0f;
    float m_swirlSmoothFactor = 0.0f;
    float m_enterZepapodSpeed = 0.0f;
    float m_turboForce = 0.0f;
    float m_turboJerk = 0.0f;
    float m_turboSteerForce = 0.0f;
    float m_boosterTubeZoom = 0.0f;
    float m_boosterTubeFrontOffset = 0.0f;
    int32_t m_levitationDelta = 0;
    int32_t m_dizzyDuration = 0;
    int32_t m_zepapodChargeTime = 0;
    int32_t m_releasedTime = 0;
    int32_t m_comboTime = 0;
    int32_t m_rollTime = 0;
    int32_t m_impactInterval = 0;

    // What the pelican camera reads; the flight and tube code keep them.
    // Horizontal look distance of the camera's target point.
    float m_lookAheadDistance = 0.0f;
    uint8_t m_ridingTube = 0;
    // Set on entering a tube; the camera clears it once it has caught up.
    uint8_t m_tubeEntryHold = 0;
    // The half-loop turn runs.
    uint8_t m_looping = 0;
    // The closest point on the ridden tube curve and its unit tangent.
    Vector3 m_ridePoint{};
    Vector3 m_rideTangent{};

    // Starts the half-loop turn; the flight code steps it.
    void StartTurn() { m_looping = 1; }
};

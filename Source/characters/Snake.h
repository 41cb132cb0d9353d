#pragma once

#include <cstdint>

#include "characters/Character.h"
#include "engine/Vector4.h"
#include "objects/ObjectType.h"

// The snake: a physical rope of masses that crawls over land and wraps around planets.
class Snake : public Character {
public:
    explicit Snake(GameEngine& engine) : Character(engine) {
        m_type = ObjectType::Snake;
        // The bar's file is the character's tuning file, Data/Snake.xml.
        m_tweakBar.SetBar(nullptr, "Snake");
    }

    float m_headMass = 0.0f;
    float m_turnSpeed = 0.0f;
    float m_turnDepthSpeed = 0.0f;
    float m_turnDepthReset = 0.0f;
    float m_damping = 0.0f;
    float m_chargeForce = 0.0f;
    float m_airControlForce = 0.0f;
    float m_danceForce = 0.0f;
    float m_planetSpeed = 0.0f;
    float m_planetDanceSpeed = 0.0f;
    float m_liftUpFactor = 0.0f;
    float m_pullFactor = 0.0f;
    float m_straightingSpeed = 0.0f;
    float m_onPlanetMass = 0.0f;
    float m_onPlanetIndividualMass = 0.0f;
    float m_onPlanetLiftUpFactor = 0.0f;
    float m_straightingUpDeceleration = 0.0f;
    float m_onPlanetStraightingSpeed = 0.0f;
    float m_diveSpeed = 0.0f;
    float m_landingSpeed = 0.0f;
    float m_landingDistance = 0.0f;
    float m_steepnessFactor = 0.0f;
    float m_airDeceleration = 0.0f;
    float m_downHillDamping = 0.0f;
    float m_backwardDamping = 0.0f;
    float m_landingSaveFactor = 0.0f;
    float m_airRetrievalForce = 0.0f;
    float m_defaultChargeForce = 0.0f;
    float m_afterJumpForce = 0.0f;
    float m_highJumpImpulse = 0.0f;
    float m_recoilVelocity = 0.0f;
    float m_superJumpHeuristic = 0.0f;
    float m_attackSpeed = 0.0f;
    float m_enemyKillSlowDown = 0.0f;
    float m_attackStopTreshold = 0.0f;
    float m_attackMaxVel = 0.0f;
    float m_attackVertFactor = 0.0f;
    float m_attackHorFactor = 0.0f;
    float m_attackSeparationMin = 0.0f;
    float m_maxSteepness = 0.0f;
    float m_fallingControlForce = 0.0f;
    float m_headAirMass = 0.0f;
    float m_zepapodEntranceSpeed = 0.0f;
    float m_inAirDamping = 0.0f;
    float m_extraDashSpeed = 0.0f;
    float m_wallJumpFactor = 0.0f;
    float m_wallJumpAngle = 0.0f;
    float m_hopAngle = 0.0f;
    float m_accelerationPush = 0.0f;
    float m_wallJumpForce = 0.0f;
    float m_boneLength = 0.0f;
    float m_cameraZoomFactor = 0.0f;
    float m_cameraZoomSlowDown = 0.0f;
    float m_cameraVelocityPush = 0.0f;
    int32_t m_planetDetourTimeFactor = 0;
    int32_t m_chargeDuration = 0;
    int32_t m_rotateBodySpeed = 0;
    int32_t m_afterJumpDuration = 0;
    int32_t m_superJumpMaxForce = 0;
    int32_t m_accelerationTime = 0;
    int32_t m_wallJumpTime = 0;
    int32_t m_width = 0;
    int32_t m_bones = 0;

    // The unit vector from the second mass to the head, kept by the body
    // code; the snake camera swings by its x.
    Vector4 m_headDirection{1.0f, 0.0f, 0.0f, 0.0f};

    Vector4 GetHeadDirection() const { return m_headDirection; }
};

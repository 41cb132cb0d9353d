#pragma once

#include <cstdint>

#include "engine/TweakBar.h"
#include "engine/Vector3.h"
#include "physics/RigidBody.h"

// The base of the three playable characters: the tuning values their tuning
// files fill by attribute name, and the tuning bar whose file is the
// character's tuning file ("Pelican", "Frog", "Snake": Data/<name>.xml).
class Character : public RigidBody {
public:
    explicit Character(GameEngine& engine) : RigidBody(engine) {}
    ~Character() override;

    // Makes the character's bar in the bar layer and adds every value its
    // tuning file is read with, each in the group of its file element, so
    // that MsgWriteCharacterTuning writes the file the reader reads. The
    // frog's two tongue anchors join the bar once it holds them (after its
    // file was read). Calling it again adds nothing new.
    void CreateTuningBar();

    // The lock-on choice (MsgLockOnTarget): the chosen object and the unit
    // direction from the aim origin to it, or null and (0, 0, 0).
    virtual void SetTarget(Object* target, float x, float y, float z) {
        (void)target;
        (void)x;
        (void)y;
        (void)z;
    }

    TweakBar m_tweakBar;
    float m_explosionForce = 0.0f;
    float m_explosionCount = 0.0f;
    Vector3 m_explosionScale{};
    Vector3 m_impactScale{};
    float m_impactCount = 0.0f;
    float m_bloom = 0.0f;
    float m_speed = 0.0f;
    float m_restitution = 0.0f;
    float m_friction = 0.0f;
    float m_chargeSpeed = 0.0f;
    float m_orientationSpeed = 0.0f;
    float m_rangeWidth = 0.0f;
    float m_rangeHeight = 0.0f;
    float m_rangeOffsetX = 0.0f;
    float m_rangeOffsetY = 0.0f;
    Vector3 m_gravity{};

    // What the character cameras read; the character code keeps them.
    // The game-over sequence runs: the camera closes in on the character.
    uint8_t m_isGameOver = 0;
    // The off-screen respawn is armed: the camera holds still.
    uint8_t m_respawnArmed = 0;
    // Vertical offset the character cameras add to their target point.
    float m_cameraHeightOffset = 0.0f;
    // The camera offset as the tuning file gave it; camera triggers that do
    // not set their own put it back.
    Vector3 m_keptCameraOffset{};
};

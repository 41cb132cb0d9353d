#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "characters/Character.h"
#include "engine/Vector3.h"
#include "objects/ObjectType.h"

class Mass;

// The frog: shoots its tongue at poles and swings on it.
class Frog : public Character {
public:
    explicit Frog(GameEngine& engine) : Character(engine) {
        m_type = ObjectType::Frog;
        // The bar's file is the character's tuning file, Data/Frog.xml.
        m_tweakBar.SetBar(nullptr, "Frog");
    }

    float m_tongueMass = 0.0f;
    float m_flickSpeed = 0.0f;
    float m_range = 0.0f;
    float m_jumpOrientation = 0.0f;
    float m_ropeTorqueFactorA = 0.0f;
    float m_ropeTorqueFactorB = 0.0f;
    float m_swingForce = 0.0f;
    float m_airControl = 0.0f;
    float m_goingOnPoleSpeed = 0.0f;
    float m_rotatorSpeed = 0.0f;
    float m_launchSequenceSpeed = 0.0f;
    float m_jumpDeceleration = 0.0f;
    float m_flickSmoothA = 0.0f;
    float m_flickForce = 0.0f;
    float m_airControlTopSpeed = 0.0f;
    float m_jumpGravity = 0.0f;
    float m_zepapodEntrnanceSpeed = 0.0f;
    float m_lungePush = 0.0f;
    float m_highJumpPush = 0.0f;
    float m_lungeAngle = 0.0f;
    float m_highJumpAngle = 0.0f;
    float m_fallingTimeOffset = 0.0f;
    float m_lungeFlipFactor = 0.0f;
    float m_jumpHillFactor = 0.0f;
    float m_wallJumpForce = 0.0f;
    float m_wallJumpFlipFactor = 0.0f;
    float m_deathSpeed = 0.0f;
    float m_wallJumpAngle = 0.0f;
    float m_highJumpGravity = 0.0f;
    float m_turnForce = 0.0f;
    float m_rotatorExtraForce = 0.0f;
    float m_velocityPush = 0.0f;
    float m_spiritForce = 0.0f;
    float m_spiritRate = 0.0f;
    float m_spiritDamping = 0.0f;
    float m_spiritBloom = 0.0f;
    Vector3 m_spiritScale{};
    Vector3 m_spiritColor{};
    float m_impactForce = 0.0f;
    float m_impactDuration = 0.0f;
    int32_t m_fallingTime = 0;
    int32_t m_fallTime = 0;
    int32_t m_explosionTime = 0;
    // A deque: the reader appends two anchors on every read, and the tuning
    // bar keeps the addresses of the first two, which appending must not move.
    std::deque<Vector3> m_tongueAnchors{};
    // The sensor mass at the tip of the tongue, made by Init; triggers that
    // ignore the tongue look for its circle among their contacts.
    Mass* m_tongueTip = nullptr;

    // What the frog camera reads; the movement code keeps them.
    uint8_t m_falling = 0;
    uint8_t m_jumping = 0;
    // Riding a rotator pole: the camera looks at the pole.
    uint8_t m_ridingGear = 0;
    ObjectPtr<Object> m_currentPole{};

    bool IsJumping() const { return m_jumping != 0; }
};

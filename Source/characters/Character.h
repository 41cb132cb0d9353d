#pragma once

#include <cstdint>

#include "engine/Vector3.h"
#include "physics/RigidBody.h"

// The base of the three playable characters: the tuning values their tuning files fill by attribute name.
class Character : public RigidBody {
public:
    explicit Character(GameEngine& engine) : RigidBody(engine) {}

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
};

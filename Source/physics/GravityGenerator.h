#pragma once

#include "engine/Vector3.h"
#include "physics/ForceGenerator.h"

// Pulls a body with a constant acceleration, whatever its mass.
class GravityGenerator : public ForceGenerator {
public:
    GravityGenerator() = default;
    explicit GravityGenerator(const Vector3& gravity) : m_gravity(gravity) {}

    // Adds gravity / inverse mass; an immovable body (inverse mass 0) gets nothing.
    void UpdateForce(RigidBody& body, float dt) override;
    int32_t GetType() const override { return kType; }

    static constexpr int32_t kType = 1;

    Vector3 m_gravity;
};

#pragma once

#include <cstdint>

class RigidBody;

// Something that adds a force to a body at the start of every step.
class ForceGenerator {
public:
    virtual ~ForceGenerator() = default;
    virtual void UpdateForce(RigidBody& body, float dt) = 0;
    virtual int32_t GetType() const = 0;
};

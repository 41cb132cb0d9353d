#pragma once

#include "physics/RigidBody.h"

class CircleShape;

// A point mass: a body with one circle shape, the building block of ropes
// and dolls. Physics registers every mass as a solid body under the built-in
// gravity when it is announced.
class Mass : public RigidBody {
public:
    static constexpr float kInitialInverseMass = 30.0f;

    explicit Mass(GameEngine& engine);

    // Makes the circle at the mass's position with half its width as radius.
    // Whoever makes a mass places and sizes it before and sets its final
    // inverse mass after.
    void Init() override;

    CircleShape* m_circle = nullptr;
};
